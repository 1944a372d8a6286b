#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#   1. the release build with all tests (engine, processor, the test host loading the built VST3 and VST2);
#   2. the clang build with AddressSanitizer + UndefinedBehaviourSanitizer, its tests and fuzz targets;
#   3. the ThreadSanitizer build of the engine, the processor and JUCE, with the tests that start
#      threads (the processor's tests of host threads against the audio thread among them);
#   4. the Windows cross build, its tests under Wine, and its reference renders compared byte for
#      byte with the release build's (scripts/windows-test.sh); VANTRIX_WINDOWS_STAGE=0 leaves it
#      out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VANTRIX_JOBS:-$(nproc)}

# ccache: compile results are shared between clones of the tree (paths relative to the clone).
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true

"$root/scripts/install-deps.sh"

# A private, empty data folder: the tests never touch the user's files or the network.
export VANTRIX_DATA_DIR="$root/build/test-data-folder/"
mkdir -p "$VANTRIX_DATA_DIR"
printf '; test data folder\nCheckForUpdates = 0\n' > "$VANTRIX_DATA_DIR/Config.ini"

run_tests() {
  local dir=$1; shift
  # The GUI checks need a display; Xvfb gives them one without a screen.
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "$@"
}

start=$(date +%s)

"$root/scripts/build.sh" release
run_tests "$root/build/release"

"$root/scripts/build.sh" sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
  run_tests "$root/build/sanitize"

"$root/scripts/build.sh" tsan
TSAN_OPTIONS=halt_on_error=1 run_tests "$root/build/tsan"

if [ "${VANTRIX_WINDOWS_STAGE:-1}" = 1 ]; then
  windows_start=$(date +%s)
  "$root/scripts/windows-test.sh"
  echo "The Windows stage took $(( $(date +%s) - windows_start )) s."
fi

echo "All test builds passed in $(( $(date +%s) - start )) s."
