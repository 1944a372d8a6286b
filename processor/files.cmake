# The processor's file layer that needs no JUCE: the data folder and "Config.ini". It is built in
# every configuration (the engine-only build included) so its tests run everywhere.
add_library(vantrix_files STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DataFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigFile.cpp)
add_library(vantrix::files ALIAS vantrix_files)
target_include_directories(vantrix_files PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantrix_files PUBLIC vantrix::engine)
target_compile_options(vantrix_files PRIVATE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra>)
