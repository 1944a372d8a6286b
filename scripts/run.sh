#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts the standalone program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
"$root/scripts/build.sh" release

# The engine reads the 909 samples of the data folder's "Samples/909" folder at start-up: copy the
# ones missing there from the build tree. The instrument's own lookup names the data folder.
data_dir=$("$root/build/release/tools/vantrix_data_folder")
mkdir -p "$data_dir/Samples/909"
for sample in "$root/build/release/generated-banks/Samples/909/"*; do
  [ -e "$data_dir/Samples/909/$(basename "$sample")" ] || cp "$sample" "$data_dir/Samples/909/"
done

# Our default skin: its files go into the data folder where they are missing (a skin of the same
# name that the user changed stays as it is); the editor also falls back to its embedded copy.
skin_dir="$root/build/release/generated-skin"
(cd "$skin_dir" && find . -type f) | while read -r file; do
  if [ ! -e "$data_dir/$file" ]; then
    mkdir -p "$(dirname "$data_dir/$file")"
    cp "$skin_dir/$file" "$data_dir/$file"
  fi
done

app=$(find "$root/build/release" -type f -name Vantrix -path "*Standalone*" -perm -u+x | head -n 1)
if [ -z "$app" ]; then
  echo "The standalone program was not built." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program under Xvfb (set DISPLAY to use your own)." >&2
  exec xvfb-run -a "$app" "$@"
fi
exec "$app" "$@"
