# Sanitizer flags shared by every target of the build.
#
# VANTRIX_SANITIZE: AddressSanitizer + UndefinedBehaviourSanitizer for everything; with clang the
# code is also instrumented for libFuzzer (-fsanitize=fuzzer-no-link) so the fuzz targets can link it.
# VANTRIX_TSAN: ThreadSanitizer. It finds races between threads, so a ThreadSanitizer tree builds only
# the tests that start threads of their own (see vantrix_keep_thread_tests below).

set(VANTRIX_FUZZING OFF)

if(VANTRIX_SANITIZE AND VANTRIX_TSAN)
    message(FATAL_ERROR "VANTRIX_SANITIZE and VANTRIX_TSAN cannot be combined")
endif()

if(VANTRIX_SANITIZE)
    # -fno-sanitize=function: the VST2 callbacks are declared with 'long' by the FST headers and with
    # 'long long' by JUCE; both are the same 64-bit integer here, but the check compares the names.
    set(_vantrix_san "-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        string(APPEND _vantrix_san " -fsanitize=fuzzer-no-link")
        set(VANTRIX_FUZZING ON)
    endif()
    string(APPEND CMAKE_C_FLAGS " ${_vantrix_san}")
    string(APPEND CMAKE_CXX_FLAGS " ${_vantrix_san}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=address,undefined")
    string(APPEND CMAKE_MODULE_LINKER_FLAGS " -fsanitize=address,undefined")
endif()

if(VANTRIX_TSAN)
    set(_vantrix_san "-fsanitize=thread -fno-omit-frame-pointer")
    string(APPEND CMAKE_C_FLAGS " ${_vantrix_san}")
    string(APPEND CMAKE_CXX_FLAGS " ${_vantrix_san}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=thread")
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=thread")
endif()

# vantrix_add_fuzzer(name SECONDS s SOURCES ... LIBRARIES ... [DICTIONARY file] [OPTIONS ...]): a
# libFuzzer target, built only in the clang sanitizer build, registered with CTest to run for s
# seconds from its seeds in tests/fuzz/corpus/<name> (copied to a scratch folder in the build tree
# first, so the run never writes into the sources), with the dictionary
# tests/fuzz/dictionaries/<file> and any further libFuzzer options. An input that runs longer than
# 30 seconds fails the run as a hang (the largest seeds take about a second in this build), and is
# saved next to the scratch folder like a crashing one.
set(VANTRIX_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
function(vantrix_add_fuzzer name)
    if(NOT VANTRIX_FUZZING)
        return()
    endif()
    cmake_parse_arguments(FZ "" "SECONDS;DICTIONARY" "SOURCES;LIBRARIES;OPTIONS" ${ARGN})
    if(NOT FZ_SECONDS)
        set(FZ_SECONDS 20)
    endif()
    add_executable(${name} ${FZ_SOURCES})
    target_link_libraries(${name} PRIVATE ${FZ_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    if(VANTRIX_TESTS)
        set(seeds ${VANTRIX_FUZZ_DIR}/corpus/${name})
        if(NOT IS_DIRECTORY ${seeds})
            message(FATAL_ERROR "fuzz target ${name} has no seeds in ${seeds}")
        endif()
        set(options -max_total_time=${FZ_SECONDS} -timeout=30 -rss_limit_mb=2048 -print_final_stats=0
                    -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}- ${FZ_OPTIONS})
        if(FZ_DICTIONARY)
            set(dictionary ${VANTRIX_FUZZ_DIR}/dictionaries/${FZ_DICTIONARY})
            if(NOT EXISTS ${dictionary})
                message(FATAL_ERROR "fuzz target ${name}: no dictionary ${dictionary}")
            endif()
            list(APPEND options -dict=${dictionary})
        endif()
        string(REPLACE ";" "|" options "${options}")
        add_test(NAME ${name}
                 COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DSEEDS=${seeds}
                         -DCORPUS=${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus "-DOPTIONS=${options}"
                         -P ${VANTRIX_FUZZ_DIR}/RunFuzzer.cmake)
        set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
        add_dependencies(vantrix_tests ${name})
    endif()
endfunction()

# vantrix_keep_thread_tests(<sources variable>): in a ThreadSanitizer build, keeps only the test
# sources that start threads of their own (std::thread, std::jthread, std::async). The others run
# single-threaded, where ThreadSanitizer cannot find anything, and would only take its time. Other
# builds keep every source.
function(vantrix_keep_thread_tests sources_var)
    if(NOT VANTRIX_TSAN)
        return()
    endif()
    set(kept)
    foreach(source IN LISTS ${sources_var})
        file(STRINGS ${source} starts_threads REGEX "std::(thread|jthread|async)[^a-z_:]")
        if(starts_threads)
            list(APPEND kept ${source})
        endif()
    endforeach()
    set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()
