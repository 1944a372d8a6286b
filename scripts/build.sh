#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [release|sanitize|tsan|windows] [build-dir]
set -euo pipefail

kind=${1:-release}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${2:-$root/build/$kind}
jobs=${VANTRIX_JOBS:-$(nproc)}

case "$kind" in
  release)
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release ;;
  sanitize)
    # AddressSanitizer + UndefinedBehaviourSanitizer, with libFuzzer instrumentation for the fuzz targets.
    # The standalone program adds nothing the tests load, so this tree builds only the plug-ins.
    # Debug configuration: JUCE's assertions and leak detectors are on, and JUCE compiles at -O0
    # (fastest to build); our own code keeps -O1 so the sound tests stay quick.
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
      -DVANTRIX_SANITIZE=ON -DVANTRIX_BENCH=OFF "-DVANTRIX_PLUGIN_FORMATS=VST3;VST" ;;
  tsan)
    # ThreadSanitizer on the engine, the processor and JUCE. It finds races between threads, so the
    # tree builds only the tests that start threads of their own (cmake/Sanitizers.cmake,
    # vantrix_keep_thread_tests): the engine's, the thread crossing's and the processor's tests of
    # host threads against the audio thread. The deliverables are not built.
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
      -DVANTRIX_TSAN=ON -DVANTRIX_BENCH=OFF "-DVANTRIX_PLUGIN_FORMATS=VST3;VST"
    cmake --build "$dir" -j "$jobs" --target vantrix_tests
    exit 0 ;;
  windows)
    # The Windows x86-64 deliverables (Vantrix.exe, Vantrix.vst3, Vantrix.dll), cross-built with
    # MinGW-w64 against Debian's JUCE; the build's own generators run under Wine. The codecs come
    # from scripts/windows-deps.sh. With tests on (the default), the test binaries that
    # scripts/test.sh runs under Wine are built too.
    "$root/scripts/install-deps.sh" windows
    "$root/scripts/windows-deps.sh" "$root/build/windows-deps"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DVANTRIX_WINDOWS_DEPS="$root/build/windows-deps" \
      -DVANTRIX_BENCH=OFF ;;
  *)
    echo "unknown build kind: $kind" >&2; exit 2 ;;
esac

cmake --build "$dir" -j "$jobs"
