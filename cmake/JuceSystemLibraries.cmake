# Debian's JUCE modules carry no bundled codecs: JUCE's image, compression and audio-format code
# links the system libraries instead. Every JUCE target links vantrix_juce_system.

find_package(PkgConfig REQUIRED)
pkg_check_modules(VANTRIX_CODECS REQUIRED IMPORTED_TARGET
    zlib libpng libjpeg flac vorbis vorbisenc vorbisfile ogg libcurl)

add_library(vantrix_juce_system INTERFACE)
target_compile_definitions(vantrix_juce_system INTERFACE
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_XRANDR=1
    JUCE_VST3_CAN_REPLACE_VST2=0)
target_link_libraries(vantrix_juce_system INTERFACE PkgConfig::VANTRIX_CODECS)
