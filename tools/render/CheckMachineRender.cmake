# Renders a busy pattern with every part on one machine type and checks, from the renderer's
# per-part report, that each part's own bus sounded or stayed silent as expected.
#   cmake -DRENDER=<vantrix_render> [-DEMULATOR=<what runs it>] -DOUT=<file.wav> -DMACHINE=<code>
#         -DIMPROVED=<0|1>
#         [-DPARAMS=<INDEX=VALUE;...>] [-DSAMPLES=<folder of the built-in recordings>]
#         -DSOUNDING=<BD;SD;...> [-DSILENT=<MT;RS;...>]
#         -P CheckMachineRender.cmake

# Every part strong on the beats, the closed hat between them (so it chokes the open hat without
# sharing a step with it), accents on the first and third beat.
set(lanes
    AC=X.......X.......
    BD=X...X...X...X...
    SD=X...X...X...X...
    LT=X...X...X...X...
    MT=X...X...X...X...
    HT=X...X...X...X...
    RS=X...X...X...X...
    CP=X...X...X...X...
    CB=X...X...X...X...
    CY=X...X...X...X...
    OH=X...X...X...X...
    CH=..X...X...X...X.)
set(args --out "${OUT}" --clear --seconds 3 --machine "all=${MACHINE}" --improved "${IMPROVED}")
foreach(lane IN LISTS lanes)
    list(APPEND args --steps "${lane}")
endforeach()
if(SAMPLES)
    list(APPEND args --samples "${SAMPLES}")
endif()
foreach(parameter IN LISTS PARAMS)
    list(APPEND args --param "${parameter}")
endforeach()

file(REMOVE "${OUT}")
execute_process(COMMAND ${EMULATOR} "${RENDER}" ${args} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "vantrix_render failed (${result}): ${errors}")
endif()
message(STATUS "${output}")
if(errors)
    message(FATAL_ERROR "vantrix_render reported: ${errors}")
endif()
if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "no WAV file was written")
endif()

foreach(part IN LISTS SOUNDING)
    if(NOT output MATCHES "(^|\n)${part} peak -?[0-9.]+ dBFS")
        message(FATAL_ERROR "the ${part} bus should sound but did not")
    endif()
endforeach()
foreach(part IN LISTS SILENT)
    if(NOT output MATCHES "(^|\n)${part} silent")
        message(FATAL_ERROR "the ${part} bus should be silent but sounded")
    endif()
endforeach()
