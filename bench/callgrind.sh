#!/usr/bin/env bash
# Instructions per second of audio of the busy 808 and sampler cases of the processor benchmark (or
# of any of its cases, the paced ones too),
# counted by callgrind: the stable figure to compare commits by (timings move with the machine's
# load, instruction counts do not).
#
#   bench/callgrind.sh [build-dir] [seconds]
#
# build-dir: a release tree with vantrix_processor_bench built (default build/release); seconds:
# audio rendered per case (default 2). Only the timed rendering is counted (--toggle-collect on the
# benchmark's RenderMeasured): construction, set-up and the warm-up blocks are not. Set
# VANTRIX_CALLGRIND_CASES to other case names (vantrix_processor_bench --list) and
# VANTRIX_CALLGRIND_KEEP to a folder to keep the callgrind.out files for callgrind_annotate,
# VANTRIX_BENCH_ARGS to more options of the benchmark (--editor-open), VANTRIX_CALLGRIND_OPTIONS to
# more options of callgrind and VANTRIX_CALLGRIND_PRELOAD to a library to preload into the benchmark
# (bench/coldcache.sh sets these two).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build/release}
seconds=${2:-2}
bench="$dir/bench/vantrix_processor_bench"
read -r -a cases <<< "${VANTRIX_CALLGRIND_CASES:-busy-808-main-44k-512 busy-pcm-main-44k-512}"

if [ ! -x "$bench" ]; then
  echo "no benchmark at $bench (build the release tree first)" >&2
  exit 1
fi
command -v valgrind > /dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keep=${VANTRIX_CALLGRIND_KEEP:-}
if [ -n "$keep" ]; then mkdir -p "$keep"; fi

printf '%-38s %16s %10s %18s\n' "case" "instructions" "audio s" "Ir per s of audio"
for name in "${cases[@]}"; do
  out="$work/$name.callgrind.out"
  if ! env ${VANTRIX_CALLGRIND_PRELOAD:+LD_PRELOAD="$VANTRIX_CALLGRIND_PRELOAD"} \
         valgrind --tool=callgrind --callgrind-out-file="$out" ${VANTRIX_CALLGRIND_OPTIONS:-} \
         --toggle-collect='vantrix::bench::RenderMeasured*' \
         "$bench" --case "$name" --seconds "$seconds" ${VANTRIX_BENCH_ARGS:-} > "$work/$name.txt" 2> "$work/$name.log"; then
    echo "$name: the run under callgrind failed:" >&2
    tail -n 20 "$work/$name.log" >&2
    exit 1
  fi
  audio=$(awk -v c="$name" '$1 == "audio-seconds" && $2 == c { print $3 }' "$work/$name.txt")
  instructions=$(awk '$1 == "summary:" || $1 == "totals:" { print $2; exit }' "$out")
  if [ -z "$audio" ] || [ -z "$instructions" ]; then
    echo "$name: no audio length or instruction count in the output" >&2
    exit 1
  fi
  awk -v n="$name" -v ir="$instructions" -v s="$audio" \
    'BEGIN { printf "%-38s %16.0f %10.3f %18.0f\n", n, ir, s, (s > 0 ? ir / s : 0) }'
  if [ -n "$keep" ]; then cp "$out" "$keep/"; fi
done
