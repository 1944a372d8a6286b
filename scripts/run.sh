#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts the standalone program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
"$root/scripts/build.sh" release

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
