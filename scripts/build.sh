#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [release|sanitize|tsan|tsan-processor] [build-dir]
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
    # ThreadSanitizer on the JUCE-free engine and its tests only.
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
      -DVANTRIX_TSAN=ON -DVANTRIX_ENGINE_ONLY=ON -DVANTRIX_BENCH=OFF ;;
  tsan-processor)
    # ThreadSanitizer on the processor with JUCE, for the tests where a host thread restores and
    # saves, or an editor refreshes and posts, while the audio thread renders. Only the processor
    # and editor tests are built (see below).
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
      -DVANTRIX_TSAN=ON -DVANTRIX_BENCH=OFF "-DVANTRIX_PLUGIN_FORMATS=VST3;VST"
    cmake --build "$dir" -j "$jobs" --target vantrix_processor_tests vantrix_editor_tests
    exit 0 ;;
  *)
    echo "unknown build kind: $kind" >&2; exit 2 ;;
esac

cmake --build "$dir" -j "$jobs"
