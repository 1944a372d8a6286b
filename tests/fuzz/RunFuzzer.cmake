# Runs one fuzz target from its seeds (see vantrix_add_fuzzer in cmake/Sanitizers.cmake):
#   cmake -DFUZZER=<program> -DSEEDS=<seed folder> -DCORPUS=<scratch folder> -DOPTIONS=<a|b|...> -P RunFuzzer.cmake
# The scratch folder is emptied and gets a copy of the seeds; the fuzzer adds what it finds there,
# so every run starts from the same seeds and the seed folder is only ever read.
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
file(COPY ${SEEDS}/ DESTINATION ${CORPUS})
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
execute_process(COMMAND ${FUZZER} ${OPTIONS} ${CORPUS} RESULT_VARIABLE result)
if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${FUZZER} ended with ${result}")
endif()
