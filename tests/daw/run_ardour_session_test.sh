#!/usr/bin/env bash
# The instrument in a real DAW, end to end and headless: Ardour 7's Lua session tool (ardour7-lua)
# on its "None (Dummy)" audio backend, which needs neither a sound card nor a display.
#
#   run_ardour_session_test.sh <VST3|VST2> <built plug-in> <work folder> <ardour7-lua> <Ardour scanner>
#
# 1. A scratch Ardour configuration in the work folder (HOME and the XDG folders point there), whose
#    plug-in path holds only the built plug-in: nothing depends on the machine's own Ardour settings.
# 2. Ardour's scanner indexes the plug-in by its absolute path; Ardour loads only what it indexed.
# 3. create_and_play.lua: new session, MIDI track with the instrument, what Ardour's own host makes
#    of it (MIDI in and out, 25 stereo output pairs, the integer parameters as switches, the VST2's
#    bypass), our probe after it, notes played while the transport rolls, a host parameter edited,
#    the session saved.
# 4. reopen_and_check.lua, in a new process: the session reopened, the parameter and the sound back.
#
# The work folder is emptied first and kept afterwards for inspection. Every Ardour process runs
# under `timeout`; nothing reaches the network.
set -euo pipefail

if [ $# -ne 5 ]; then
  echo "usage: $0 <VST3|VST2> <built plug-in> <work folder> <ardour7-lua> <Ardour scanner>" >&2
  exit 2
fi
format=$1 plugin=$2 work=$3 ardour_lua=$4 scanner=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Seconds after which a scan or a session run counts as hung. They only guard against a hang: on an
# idle machine the scan takes about a second and each session run about ten (audio runs in real
# time), but on a loaded one Ardour gets the processors in turn with everything else (at a load
# average of 36 on 8 cores, a session run took over 45 s and a bare start of ardour7-lua 24 s).
# CTest's limit for the whole test (tests/daw/CMakeLists.txt) is above their sum.
scan_time_limit=120
session_time_limit=300
# More output than this from one Ardour run means something traces per block or per event.
max_log_lines=200

start=$(date +%s)
fail() {
  echo "FAIL ($format): $*" >&2
  echo "Logs and session: $work" >&2
  exit 1
}

case "$format" in
  VST3) path_option=plugin-path-vst3 cache_pattern='*.v3i' ;;
  VST2) path_option=plugin-path-lxvst cache_pattern='*.v2i' ;;
  *) fail "unknown format $format" ;;
esac
[ -e "$plugin" ] || fail "no built plug-in at $plugin"
plugin=$(cd "$(dirname "$plugin")" && pwd)/$(basename "$plugin")

rm -rf "$work"
scratch=$work/home
mkdir -p "$scratch/config/ardour7/scripts" "$scratch/cache" "$scratch/data" "$scratch/tmp" "$scratch/lv2" \
  "$scratch/no-plugins"
export HOME=$scratch
export XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data
export TMPDIR=$scratch/tmp
# No LV2 plug-ins of the machine's: the session needs none.
export LV2_PATH=$scratch/lv2

# Ardour reads its user configuration from $XDG_CONFIG_HOME/ardour7/config. Only this format's
# folder holds plug-ins; the other formats look at an empty folder.
xml_escape() {
  sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<< "$1"
}
plugin_folder=$(xml_escape "$(dirname "$plugin")")
empty_folder=$(xml_escape "$scratch/no-plugins")
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<Ardour>'
  echo '  <Config>'
  for option in plugin-path-vst3 plugin-path-lxvst plugin-path-vst; do
    if [ "$option" = "$path_option" ]; then
      echo "    <Option name=\"$option\" value=\"$plugin_folder\"/>"
    else
      echo "    <Option name=\"$option\" value=\"$empty_folder\"/>"
    fi
  done
  echo '    <Option name="periodic-safety-backups" value="0"/>'
  echo '  </Config>'
  echo '</Ardour>'
} > "$scratch/config/ardour7/config"

# The probe is a DSP script: Ardour finds it in the user configuration's scripts folder.
cp "$here/a-vantrix-output-probe.lua" "$scratch/config/ardour7/scripts/"

# --- Scan ---------------------------------------------------------------------------------------
scan_log=$work/scan.log
scan_status=0
LD_LIBRARY_PATH=$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
  timeout --kill-after=5 "$scan_time_limit" "$scanner" --force "$plugin" > "$scan_log" 2>&1 || scan_status=$?
echo "--- $(basename "$scanner") $plugin"
cat "$scan_log"
[ "$scan_status" -ne 124 ] || fail "the scanner did not finish within $scan_time_limit s"
[ "$scan_status" -eq 0 ] || fail "the scanner exited with status $scan_status"
grep -q "Found Plugin" "$scan_log" || fail "the scanner found no plug-in"
if grep -E '\[(ERROR|WARNING)\]' "$scan_log" > /dev/null; then
  fail "the scanner reported a problem with the plug-in"
fi
[ -n "$(find "$XDG_CACHE_HOME" -name "$cache_pattern")" ] || fail "the scanner wrote no index ($cache_pattern)"

# --- Sessions -----------------------------------------------------------------------------------
session_folder=$work/session
session_name=vantrix-$(echo "$format" | tr '[:upper:]' '[:lower:]')
results=$work/results.txt

run_session_script() {
  local script=$1
  local log=$work/${script%.lua}.log
  local status=0
  timeout --kill-after=5 "$session_time_limit" "$ardour_lua" "$here/$script" \
    "$here" "$format" "$session_folder" "$session_name" "$results" > "$log" 2>&1 || status=$?
  echo "--- $(basename "$ardour_lua") $script"
  cat "$log"
  [ "$status" -ne 124 ] || fail "$script did not finish within $session_time_limit s"
  [ "$status" -eq 0 ] || fail "$script failed (status $status)"
  if grep -F '[ERROR]' "$log" > /dev/null; then
    fail "Ardour reported an error during $script"
  fi
  local lines
  lines=$(wc -l < "$log")
  [ "$lines" -le "$max_log_lines" ] || fail "$script wrote $lines lines of output (a trace flooding the log?)"
}

run_session_script create_and_play.lua
[ -f "$session_folder/$session_name.ardour" ] || fail "no saved session file"
run_session_script reopen_and_check.lua

echo "PASS ($format): played, edited, saved and restored in Ardour in $(( $(date +%s) - start )) s"
