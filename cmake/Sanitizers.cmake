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

# vantrix_add_fuzzer(name source...): a libFuzzer target, built only in the clang sanitizer build,
# registered with CTest to run for a bounded time.
function(vantrix_add_fuzzer name)
    if(NOT VANTRIX_FUZZING)
        return()
    endif()
    cmake_parse_arguments(FZ "" "SECONDS" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT FZ_SECONDS)
        set(FZ_SECONDS 20)
    endif()
    add_executable(${name} ${FZ_SOURCES})
    target_link_libraries(${name} PRIVATE ${FZ_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    if(VANTRIX_TESTS)
        add_test(NAME ${name}
                 COMMAND ${name} -max_total_time=${FZ_SECONDS} -rss_limit_mb=2048 -print_final_stats=0)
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
