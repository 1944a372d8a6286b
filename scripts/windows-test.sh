#!/usr/bin/env bash
# The Windows stage of CI: cross-builds the Windows deliverables and tests (scripts/build.sh
# windows), runs the tests under Wine, with Xvfb for what opens windows, and compares the Windows
# renderer's reference renders byte for byte with the Linux release build's (which scripts/test.sh
# renders first, in its own test run).
#   scripts/windows-test.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VANTRIX_JOBS:-$(nproc)}
dir="$root/build/windows"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true

"$root/scripts/build.sh" windows "$dir"

# A Wine prefix of the build's own, made once; Wine's own messages stay out of the test logs.
export WINEPREFIX="$dir/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init > /dev/null 2>&1
  wineserver --wait
fi

export VANTRIX_DATA_DIR="$dir/test-data-folder/"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600

# The reference renders: every machine set-up of the renderer's tests, rendered by both builds.
linux_renders="$root/build/release/tools/render"
compared=0
for windows_render in "$dir"/tools/render/render-*.wav; do
  name=$(basename "$windows_render")
  if ! cmp "$windows_render" "$linux_renders/$name"; then
    echo "The Windows build's $name differs from the Linux build's." >&2
    exit 1
  fi
  compared=$((compared + 1))
done
if [ "$compared" -eq 0 ]; then
  echo "No Windows renders to compare." >&2
  exit 1
fi
echo "$compared reference renders are byte-identical between the Windows and the Linux build."
