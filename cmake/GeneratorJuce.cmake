# The build-time picture generators (tools/panelart, tools/skingen) draw with JUCE's graphics code
# before the plug-in's shared code, which carries the JUCE modules of everything else, can be
# built. They share one copy of juce_core, juce_events and juce_graphics, compiled once per build
# tree into vantrix_generator_juce_code; a generator links vantrix_generator_juce, which adds the
# include paths and definitions that copy was compiled with.
add_library(vantrix_generator_juce_code STATIC)
target_compile_definitions(vantrix_generator_juce_code PUBLIC JUCE_STANDALONE_APPLICATION=1)
target_link_libraries(vantrix_generator_juce_code
    PRIVATE
        juce::juce_graphics
        juce::juce_recommended_config_flags
    PUBLIC
        vantrix_juce_system)

add_library(vantrix_generator_juce INTERFACE)
target_link_libraries(vantrix_generator_juce INTERFACE vantrix_generator_juce_code)
target_include_directories(vantrix_generator_juce INTERFACE
    $<TARGET_PROPERTY:vantrix_generator_juce_code,INCLUDE_DIRECTORIES>)
target_compile_definitions(vantrix_generator_juce INTERFACE
    $<TARGET_PROPERTY:vantrix_generator_juce_code,COMPILE_DEFINITIONS>)

# JUCE's module sources are batches of their own already.
file(GLOB _vantrix_generator_juce_sources ${JUCE_MODULES_DIR}/*/*.cpp)
set_source_files_properties(${_vantrix_generator_juce_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
