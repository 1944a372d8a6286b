#!/usr/bin/env bash
# Runs a command on an X server of its own:
#   private_display.sh <command> [<argument>...]
#
# CTest runs many GUI tests at once, and on one shared display (scripts/test.sh runs CTest under
# xvfb-run) their windows meet: one test's window lies over another's, so a screen grab reads the
# other test's pixels; a window that maps under the pointer takes the pointer's enter, leave and
# motion events from the window the test is driving. A test run through this script is alone on
# its display, whatever runs beside it.
#
# Xvfb picks a free display number itself (-displayfd) and writes it once it accepts clients, so
# there is no race with other servers starting at the same time and no wait for the server to come
# up. It listens on its local socket only and ends with this script (the parent-death signal
# covers a script killed by CTest's time-out too). The command's exit status is the script's.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <command> [<argument>...]" >&2
  exit 2
fi

# The screen of the shared display in scripts/test.sh.
screen=1280x1024x24

log=$(mktemp)
coproc server {
  exec setpriv --pdeathsig TERM Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp 2> "$log"
}
server_pid=$server_PID
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -f "$log"
}
trap stop_server EXIT

number=
read -r number <&"${server[0]}" || true
if [ -z "$number" ]; then
  echo "private_display.sh: Xvfb did not start:" >&2
  cat "$log" >&2
  exit 1
fi

export DISPLAY=":$number"
# The shared display's cookie is no use here; the private server admits local clients.
unset XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
