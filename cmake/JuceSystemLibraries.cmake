# Debian's JUCE modules carry no bundled codecs: JUCE's image, compression and audio-format code
# links the system libraries instead. Every JUCE target links vantrix_juce_system.

add_library(vantrix_juce_system INTERFACE)

if(MINGW)
    # Windows: the static codecs that scripts/windows-deps.sh built into VANTRIX_WINDOWS_DEPS, and
    # MinGW's zlib. GNU ld reads archives once, in order: every library comes before the ones it
    # uses. No curl: JUCE's URL uses WinINet on Windows.
    set(_codec_libraries vorbisfile vorbisenc vorbis ogg FLAC png16 jpeg)
    foreach(library IN LISTS _codec_libraries)
        find_library(VANTRIX_${library}_LIBRARY NAMES lib${library}.a REQUIRED
            PATHS ${VANTRIX_WINDOWS_DEPS}/lib NO_DEFAULT_PATH)
        target_link_libraries(vantrix_juce_system INTERFACE ${VANTRIX_${library}_LIBRARY})
    endforeach()
    # The import library libz.dll.a would make every deliverable need zlib1.dll.
    find_library(VANTRIX_ZLIB_LIBRARY NAMES libz.a REQUIRED)
    target_link_libraries(vantrix_juce_system INTERFACE ${VANTRIX_ZLIB_LIBRARY})
    # Ahead of the codecs' own headers: cmake/mingw-include wraps jpeglib.h.
    target_include_directories(vantrix_juce_system SYSTEM INTERFACE
        ${CMAKE_CURRENT_LIST_DIR}/mingw-include ${VANTRIX_WINDOWS_DEPS}/include)
    # FLAC's headers declare the DLL's imports unless told the library is static.
    target_compile_definitions(vantrix_juce_system INTERFACE FLAC__NO_DLL JUCE_USE_CURL=0)
    # The VST2 interface is Debian's FST headers (app/vst2), which the cross compiler does not find
    # among the build machine's headers: a copy of that one folder goes on every include path.
    find_path(VANTRIX_FST_INCLUDE_DIR pluginterfaces/fst/aeffectx.h PATHS /usr/include
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(COPY ${VANTRIX_FST_INCLUDE_DIR}/pluginterfaces/fst DESTINATION ${CMAKE_BINARY_DIR}/fst-include/pluginterfaces)
    include_directories(SYSTEM ${CMAKE_BINARY_DIR}/fst-include)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(VANTRIX_CODECS REQUIRED IMPORTED_TARGET
        zlib libpng libjpeg flac vorbis vorbisenc vorbisfile ogg libcurl)
    target_link_libraries(vantrix_juce_system INTERFACE PkgConfig::VANTRIX_CODECS)
    target_compile_definitions(vantrix_juce_system INTERFACE JUCE_USE_CURL=1 JUCE_USE_XRANDR=1)
endif()

target_compile_definitions(vantrix_juce_system INTERFACE
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0)
