# Draws the skin again into OUT and compares every file of FILES with the one in REFERENCE
# (EMULATOR, when given, runs SKINGEN).
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${EMULATOR} ${SKINGEN} --out ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the skin generator failed (${result})")
endif()
foreach(skin_file IN LISTS FILES)
    file(SHA256 ${OUT}/${skin_file} drawn)
    file(SHA256 ${REFERENCE}/${skin_file} reference)
    if(NOT drawn STREQUAL reference)
        message(FATAL_ERROR "${skin_file} differs from the first drawing")
    endif()
endforeach()
