# Cross-builds the Windows x86-64 deliverables on Debian with MinGW-w64 (packages mingw-w64 and
# libz-mingw-w64-dev, Wine to run what the build executes). scripts/build.sh windows uses it;
# scripts/windows-deps.sh builds the codec libraries with it first.
#
#   VANTRIX_WINDOWS_DEPS  the prefix that scripts/windows-deps.sh installed the codecs into.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix-thread compilers: std::thread and std::mutex need them.
set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
if(DEFINED ENV{VANTRIX_WINDOWS_DEPS})
    set(VANTRIX_WINDOWS_DEPS $ENV{VANTRIX_WINDOWS_DEPS})
endif()
if(VANTRIX_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${VANTRIX_WINDOWS_DEPS})
    list(APPEND CMAKE_PREFIX_PATH ${VANTRIX_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What the build runs (the sound and picture generators, gtest's test listing) runs under Wine.
find_program(VANTRIX_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTRIX_WINE})

# Debian's JUCE is found on the build machine: its CMake folder (which the root path above would
# hide) and its juceaide, a host tool that JUCE's CMake imports from there.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE CMake folder")

# Deliverables and test programs that need only the system's DLLs: the C and C++ runtimes and
# winpthread are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
