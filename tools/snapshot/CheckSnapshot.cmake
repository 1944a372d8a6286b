# Runs the snapshot tool and checks that it wrote a PNG of the default skin's background size.
file(REMOVE ${OUT})
execute_process(COMMAND ${SNAPSHOT} --out ${OUT} RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the snapshot tool failed (${result}): ${output}")
endif()
# The PNG signature and IHDR chunk header (16 bytes), then width and height (8 bytes).
file(READ ${OUT} snapshot LIMIT 24 HEX)
file(READ ${BACKGROUND} background LIMIT 24 HEX)
if(NOT snapshot MATCHES "^89504e470d0a1a0a0000000d49484452" OR NOT snapshot STREQUAL background)
    message(FATAL_ERROR "the snapshot is not a PNG of the background's size: ${snapshot} (background ${background})")
endif()
