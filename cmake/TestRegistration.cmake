# How test binaries become CTest tests.
#
# VANTRIX_TEST_SHARDS: a GoogleTest binary is registered as that many CTest tests, each running one
# share of its tests in one process (GoogleTest's sharding), and CTest runs the shares in parallel
# (ctest -j). A process per test costs more than many tests do, above all under the sanitizers,
# which set up their shadow memory at every start and scan for leaks at every exit. With 0, every
# test is a CTest test of its own (gtest_discover_tests), for `ctest -R <test name>`; running the
# binary with --gtest_filter does the same for one binary.
set(VANTRIX_TEST_SHARDS 4 CACHE STRING "CTest tests per GoogleTest binary (0: one per test)")

# Tests that open windows on the X display run each on an X server of their own.
#
# CTest runs many tests at once (ctest -j), and scripts/test.sh gives them all one display
# (xvfb-run). There, windows of tests running side by side meet: one lies over another, so a
# screen grab (xwd, XGetImage) reads pixels of another test's window; a window mapped under the
# pointer takes the enter, leave and motion events from the window a test is driving, and JUCE,
# which asks the X server what lies under the pointer, finds the other window. A lock only makes
# the tests that move the pointer take turns: every other test's windows still come and go.
#
# VANTRIX_PRIVATE_DISPLAY (tests/support/private_display.sh) runs a command on an Xvfb server of
# its own that ends with it; the servers of tests running at once never meet, so such tests need
# no lock and run in parallel. Use it for every test that puts a window on the screen and reads
# the screen back, moves or presses the pointer (XTest, Desktop::setMousePosition) or asks what
# lies under it (getComponentUnderMouse, isMouseOver, a peer's contains): for a GoogleTest binary
# with PRIVATE_DISPLAY (vantrix_add_test, vantrix_add_juce_test, vantrix_register_gtest), for a
# script or program of its own with
#
#   add_test(NAME <name> COMMAND ${VANTRIX_PRIVATE_DISPLAY} <program> <argument>...)
#
# Tests that only paint into images (Component::createComponentSnapshot) need no screen of their
# own. Without Xvfb (and setpriv) the variable is empty and such tests run on $DISPLAY.
find_program(VANTRIX_XVFB_PROGRAM Xvfb)
find_program(VANTRIX_SETPRIV_PROGRAM setpriv)
set(VANTRIX_PRIVATE_DISPLAY)
if(UNIX AND NOT APPLE AND VANTRIX_XVFB_PROGRAM AND VANTRIX_SETPRIV_PROGRAM)
    set(VANTRIX_PRIVATE_DISPLAY ${PROJECT_SOURCE_DIR}/tests/support/private_display.sh)
endif()

# vantrix_register_gtest(<target> LABEL <label> [PRIVATE_DISPLAY] [ENVIRONMENT <var=value>...]
#                        [PROPERTIES <CTest property> <value>...] [SERIAL <gtest filter>])
#
# PROPERTIES go to every CTest test of the binary (a RESOURCE_LOCK, say). The tests SERIAL names
# run as one CTest test of their own that runs alone (RUN_SERIAL), and the others without them.
# PRIVATE_DISPLAY runs each of the binary's CTest tests on an X server of its own (see above).
# The shares of the binaries with the most sources start first (their COST), so that no long share
# is left running alone at the end.
function(vantrix_register_gtest target)
    cmake_parse_arguments(REG "PRIVATE_DISPLAY" "LABEL;SERIAL" "ENVIRONMENT;PROPERTIES" ${ARGN})
    # A bare target name, so that a cross build puts its emulator before it.
    set(command ${target})
    set(launcher)
    if(REG_PRIVATE_DISPLAY AND VANTRIX_PRIVATE_DISPLAY)
        set(launcher ${VANTRIX_PRIVATE_DISPLAY})
        set(command ${launcher} $<TARGET_FILE:${target}>)
    endif()
    if(VANTRIX_TEST_SHARDS EQUAL 0)
        # The module of this CMake version starts discovered tests (and the listing) through the
        # target's emulator and has no other launcher.
        if(launcher)
            set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${launcher})
        endif()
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
        add_test(NAME ${target}_serial COMMAND ${command})
        set_tests_properties(${target}_serial PROPERTIES LABELS ${REG_LABEL} ENVIRONMENT "${environment}"
            RUN_SERIAL TRUE ${REG_PROPERTIES})
    endif()
    math(EXPR last "${VANTRIX_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
        math(EXPR number "${shard} + 1")
        set(name ${target}_${number}_of_${VANTRIX_TEST_SHARDS})
        add_test(NAME ${name} COMMAND ${command})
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
