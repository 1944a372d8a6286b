# How test binaries become CTest tests.
#
# VANTRIX_TEST_SHARDS: a GoogleTest binary is registered as that many CTest tests, each running one
# share of its tests in one process (GoogleTest's sharding), and CTest runs the shares in parallel
# (ctest -j). A process per test costs more than many tests do, above all under the sanitizers,
# which set up their shadow memory at every start and scan for leaks at every exit. With 0, every
# test is a CTest test of its own (gtest_discover_tests), for `ctest -R <test name>`; running the
# binary with --gtest_filter does the same for one binary.
set(VANTRIX_TEST_SHARDS 4 CACHE STRING "CTest tests per GoogleTest binary (0: one per test)")

# vantrix_register_gtest(<target> LABEL <label> [ENVIRONMENT <var=value>...]
#                        [PROPERTIES <CTest property> <value>...] [SERIAL <gtest filter>])
#
# PROPERTIES go to every CTest test of the binary (a RESOURCE_LOCK, say). The tests SERIAL names
# run as one CTest test of their own that runs alone (RUN_SERIAL), and the others without them.
# The shares of the binaries with the most sources start first (their COST), so that no long share
# is left running alone at the end.
function(vantrix_register_gtest target)
    cmake_parse_arguments(REG "" "LABEL;SERIAL" "ENVIRONMENT;PROPERTIES" ${ARGN})
    if(VANTRIX_TEST_SHARDS EQUAL 0)
        set(properties LABELS ${REG_LABEL} ${REG_PROPERTIES})
        if(REG_ENVIRONMENT)
            list(APPEND properties ENVIRONMENT "${REG_ENVIRONMENT}")
        endif()
        if(REG_SERIAL)
            gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_FILTER "-${REG_SERIAL}"
                PROPERTIES ${properties})
            gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 TEST_FILTER "${REG_SERIAL}"
                PROPERTIES ${properties} RUN_SERIAL TRUE)
        else()
            gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
        endif()
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(LENGTH sources cost)
    set(filter)
    if(REG_SERIAL)
        set(filter GTEST_FILTER=-${REG_SERIAL})
        set(environment GTEST_FILTER=${REG_SERIAL} ${REG_ENVIRONMENT})
        add_test(NAME ${target}_serial COMMAND ${target})
        set_tests_properties(${target}_serial PROPERTIES LABELS ${REG_LABEL} ENVIRONMENT "${environment}"
            RUN_SERIAL TRUE ${REG_PROPERTIES})
    endif()
    math(EXPR last "${VANTRIX_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
        math(EXPR number "${shard} + 1")
        set(name ${target}_${number}_of_${VANTRIX_TEST_SHARDS})
        add_test(NAME ${name} COMMAND ${target})
        set(environment
            GTEST_TOTAL_SHARDS=${VANTRIX_TEST_SHARDS} GTEST_SHARD_INDEX=${shard} ${filter} ${REG_ENVIRONMENT})
        set_tests_properties(${name} PROPERTIES LABELS ${REG_LABEL} ENVIRONMENT "${environment}" COST ${cost}
            ${REG_PROPERTIES})
    endforeach()
endfunction()

# VANTRIX_EMULATOR_DEFINITION: "-DEMULATOR=<program>" for the check scripts (cmake -P) that start a
# program of the build, in a cross build (Wine for Windows); empty otherwise. CMake puts the
# emulator only before commands that name a program's target, not before the scripts' own.
set(VANTRIX_EMULATOR_DEFINITION)
if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(VANTRIX_EMULATOR_DEFINITION "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
endif()
