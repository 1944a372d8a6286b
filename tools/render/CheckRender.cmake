# Runs the offline renderer into OUT and checks what it wrote: a 16-bit stereo WAV whose data
# chunk has the expected size and is not silent.
#   cmake -DRENDER=<vantrix_render> [-DEMULATOR=<what runs it>] -DOUT=<file.wav> -DRATE=<Hz> -DSECONDS=<s>
#         -P CheckRender.cmake

file(REMOVE "${OUT}")
execute_process(COMMAND ${EMULATOR} "${RENDER}" --out "${OUT}" --rate "${RATE}" --seconds "${SECONDS}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vantrix_render failed (${result}): ${errors}")
endif()
message(STATUS "${output}")

file(READ "${OUT}" header LIMIT 44 HEX)
# "RIFF" .... "WAVE" "fmt " 16, PCM 1, 2 channels
string(SUBSTRING "${header}" 0 8 riff)
string(SUBSTRING "${header}" 16 16 wave_fmt)
string(SUBSTRING "${header}" 40 8 format_channels)
string(SUBSTRING "${header}" 68 4 bits)
if(NOT riff STREQUAL "52494646" OR NOT wave_fmt STREQUAL "57415645666d7420" OR NOT format_channels STREQUAL "01000200"
   OR NOT bits STREQUAL "1000")
    message(FATAL_ERROR "not a 16-bit stereo PCM WAV header: ${header}")
endif()

math(EXPR expected_bytes "${RATE} * ${SECONDS} * 4 + 44")
file(SIZE "${OUT}" size)
if(NOT size EQUAL expected_bytes)
    message(FATAL_ERROR "expected ${expected_bytes} bytes, got ${size}")
endif()

# The first half second holds the downbeat: some sample must differ from 0.
math(EXPR probe_bytes "${RATE} * 2")
file(READ "${OUT}" audio OFFSET 44 LIMIT ${probe_bytes} HEX)
if(NOT audio MATCHES "[1-9a-f]")
    message(FATAL_ERROR "the rendered audio is silent")
endif()
