# The processor's file layer that needs no JUCE: the data folder, "Config.ini", the pattern
# importers (TR-909 SysEx dumps, Rebirth songs), the control map and the patch, parameter, kit,
# automation and MIDI map files; the bridge that hands edits to the audio thread, the host sync
# and the drum-note MIDI output. It is built in every configuration (the engine-only build
# included) so its tests run everywhere.
add_library(vantrix_files STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DataFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImportFileBytes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatternImport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SysExImport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RebirthImport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextScanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlParameterMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterTextFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiMapFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AutomationFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineSnapshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyCommandPosting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostSync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DrumNoteOutput.cpp)
add_library(vantrix::files ALIAS vantrix_files)
target_include_directories(vantrix_files PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantrix_files PUBLIC vantrix::engine)
target_compile_options(vantrix_files PRIVATE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra>)
