# Runs the panel artwork generator twice into two folders and fails unless every picture comes out
# with the same bytes both times.
#   cmake -DGENERATOR=<vantrix_panelart> [-DEMULATOR=<what runs it>] -DFONT=<ttf> -DWORK=<folder>
#         -P CheckDeterministic.cmake
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
    execute_process(COMMAND ${EMULATOR} ${GENERATOR} --out ${WORK}/${run} --font ${FONT} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "run ${run} of the generator failed: ${result}")
    endif()
endforeach()

file(GLOB pictures RELATIVE ${WORK}/a ${WORK}/a/*.png)
list(LENGTH pictures count)
if(count EQUAL 0)
    message(FATAL_ERROR "the generator wrote no pictures")
endif()
foreach(picture IN LISTS pictures)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${picture} ${WORK}/b/${picture}
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${picture} differs between two runs")
    endif()
endforeach()
message(STATUS "${count} pictures, identical in both runs")
