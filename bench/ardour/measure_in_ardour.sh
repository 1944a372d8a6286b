#!/usr/bin/env bash
# What the instrument costs inside a real host: Ardour 7's headless session tool (ardour7-lua) on
# its dummy backend (48 kHz, 512-sample cycles, in real time: the process thread sleeps between
# cycles as with a sound card), one process thread, a MIDI track with the built Vantrix VST3 first
# in the cycle and one with AVLDrums beside it, both fed the same drum notes (the eleven parts'
# notes on every sixteenth at 120 bpm). Ardour's own timing statistics of each plug-in insert give
# microseconds per cycle for each phase: transport stopped, rolling with nothing sounding, and
# busy with the notes.
#
#   bench/ardour/measure_in_ardour.sh [options]
#     --vst3 PATH     the VST3 bundle to measure (default: build/release's Vantrix.vst3)
#     --seconds S     audio per phase (default 60)
#     --phases LIST   comma-separated, any of stopped,rolling,busy, run in this order (default
#                     rolling,busy); a phase after busy still hears the last notes ring for a while
#     --alone         no AVLDrums track: the instrument alone in the session
#     --work DIR      scratch folder (default: a new temporary one, removed afterwards)
#
# A bench tool, not a test: it runs in real time (about 2 + S seconds per phase), asserts no
# budget and is not part of CI. It needs the Debian packages "ardour" and, unless --alone,
# "avldrums.lv2" (apt-get install avldrums.lv2). Nothing reaches the network; nothing outside the
# scratch folder is written (Ardour's configuration and caches are redirected there too).
# Timing figures move with the machine's load: pin with taskset and repeat.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/bench/ardour

vst3=$root/build/release/app/Vantrix_artefacts/Release/VST3/Vantrix.vst3
seconds=60
phases=rolling,busy
with_avldrums=1
work=
while [ $# -gt 0 ]; do
  case "$1" in
    --vst3) vst3=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --phases) phases=$2; shift 2 ;;
    --alone) with_avldrums=0; shift ;;
    --work) work=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed -e '$d' -e 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1 (--help)" >&2; exit 2 ;;
  esac
done

ardour_lua=$(command -v ardour7-lua || true)
scanner=
for folder in /usr/lib/ardour7 /usr/local/lib/ardour7 /usr/lib/x86_64-linux-gnu/ardour7; do
  if [ -x "$folder/ardour-vst3-scanner" ]; then scanner=$folder/ardour-vst3-scanner; break; fi
done
[ -n "$ardour_lua" ] && [ -n "$scanner" ] || { echo "Ardour 7 is not installed (apt-get install ardour)" >&2; exit 1; }
[ -d "$vst3" ] || { echo "no VST3 bundle at $vst3 (build the release tree first)" >&2; exit 1; }
vst3=$(cd "$vst3" && pwd)
avldrums=/usr/lib/lv2/avldrums.lv2
if [ "$with_avldrums" = 1 ] && [ ! -d "$avldrums" ]; then
  echo "AVLDrums is not installed (apt-get install avldrums.lv2), or measure --alone" >&2
  exit 1
fi

if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
else
  rm -rf "$work"
  mkdir -p "$work"
fi
scratch=$work/home
mkdir -p "$scratch/config/ardour7/scripts" "$scratch/cache" "$scratch/data" "$scratch/tmp" "$scratch/lv2" \
  "$scratch/no-plugins"
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data
export TMPDIR=$scratch/tmp
# No editor opens. Without a display named, the plug-in's framework would try ":0.0" and attach
# Ardour to whatever X server happens to live there; when that one goes away, Xlib ends Ardour.
[ -n "${DISPLAY:-}" ] || export DISPLAY=/nonexistent/vantrix-bench-has-no-display:0
# The instrument's data folder: its settings never ask the update service.
export VANTRIX_DATA_DIR=$scratch/vantrix-data/
mkdir -p "$VANTRIX_DATA_DIR"
printf '; benchmark data folder\nCheckForUpdates = 0\n' > "$VANTRIX_DATA_DIR/Config.ini"
# Of the machine's LV2 plug-ins only AVLDrums.
export LV2_PATH=$scratch/lv2
[ "$with_avldrums" = 0 ] || ln -s "$avldrums" "$scratch/lv2/"

# One process thread; only the measured VST3's folder holds VST plug-ins.
xml_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<< "$1"; }
cat > "$scratch/config/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-vst3" value="$(xml_escape "$(dirname "$vst3")")"/>
    <Option name="plugin-path-lxvst" value="$(xml_escape "$scratch/no-plugins")"/>
    <Option name="plugin-path-vst" value="$(xml_escape "$scratch/no-plugins")"/>
    <Option name="processor-usage" value="1"/>
    <Option name="periodic-safety-backups" value="0"/>
  </Config>
</Ardour>
XML
cp "$here/a-vantrix-bench-drum-notes.lua" "$scratch/config/ardour7/scripts/"

LD_LIBRARY_PATH=$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
  timeout --kill-after=5 60 "$scanner" --force "$vst3" > "$work/scan.log" 2>&1 \
  || { cat "$work/scan.log" >&2; echo "the VST3 scan failed" >&2; exit 1; }

echo "Vantrix in Ardour: $vst3"
echo "machine: $(nproc --all) cores (this script may run on $(nproc)), load average $(cut -d' ' -f1-3 /proc/loadavg)"
# Settling and waiting run in real time; a loaded machine may take longer.
phase_count=$(tr ',' '\n' <<< "$phases" | grep -c .)
limit=$(( (seconds + 10) * phase_count * 3 + 120 ))
status=0
timeout --kill-after=5 "$limit" "$ardour_lua" "$here/measure_in_ardour.lua" "$root/tests/daw" "$work/session" \
  "$seconds" "$with_avldrums" "$phases" > "$work/ardour.log" 2>&1 || status=$?
grep -E '^(session|RESULT)' "$work/ardour.log" | sed 's/^RESULT //' || true
if [ "$status" -ne 0 ] || grep -F '[ERROR]' "$work/ardour.log" > /dev/null; then
  echo "--- ardour7-lua failed (status $status):" >&2
  tail -n 40 "$work/ardour.log" >&2
  exit 1
fi
