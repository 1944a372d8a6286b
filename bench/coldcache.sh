#!/usr/bin/env bash
# What a paced block touches when it starts cold: callgrind's cache simulation of paced cases of the
# processor benchmark, with every cache emptied before each block, as a host's audio thread finds
# them after other programs ran during its sleep (at worst): a small preloaded library,
# bench/coldcache/EvictBeforeEachBlock.c, runs through 64 MiB of data and 128 KiB of code whenever
# the benchmark reads its thread's CPU clock, which a paced case does right before each block. The
# misses of a block are then the cache lines its code and data occupy: the figure that decides what
# a block costs after a sleep, and one that stays the same from run to run, unlike the timings.
#
#   bench/coldcache.sh [build-dir] [seconds]
#
# build-dir: a release tree with vantrix_processor_bench built (default build/release); seconds:
# audio rendered per case (default 1). The runs are bench/callgrind.sh's, with the cache simulation
# on: 32 KiB instruction and data caches and an 8 MiB last-level cache, 64-byte lines. Per block:
# instructions, first-level instruction and data misses, last-level misses (code and data: the
# lines fetched from memory). Set VANTRIX_COLDCACHE_CASES to other paced case names
# (vantrix_processor_bench --list) and VANTRIX_COLDCACHE_KEEP to a folder to keep the
# callgrind.out files for callgrind_annotate. The "-vst3" cases need a display (xvfb-run).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build/release}
seconds=${2:-1}
cases=${VANTRIX_COLDCACHE_CASES:-paced-idle-stopped-25bus-48k-512 paced-idle-playing-25bus-48k-512 paced-busy-808-25bus-48k-512 paced-vst3-idle-stopped-25bus-48k-512 paced-vst3-notes-808-25bus-48k-512}
command -v cc > /dev/null || { echo "no C compiler (cc) for the eviction library" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/evict.so" "$root/bench/coldcache/EvictBeforeEachBlock.c" -ldl

VANTRIX_CALLGRIND_CASES="$cases" VANTRIX_CALLGRIND_KEEP="$work/out" VANTRIX_CALLGRIND_PRELOAD="$work/evict.so" \
  VANTRIX_CALLGRIND_OPTIONS="--cache-sim=yes --I1=32768,8,64 --D1=32768,8,64 --LL=8388608,16,64" \
  "$root/bench/callgrind.sh" "$dir" "$seconds" > "$work/table.txt"

printf '%-40s %7s %12s %9s %9s %9s\n' "case (per block)" "blocks" "instructions" "I1 miss" "D1 miss" "LL miss"
for name in $cases; do
  out="$work/out/$name.callgrind.out"
  audio=$(awk -v c="$name" '$1 == c { print $3 }' "$work/table.txt")
  block=$(echo "$name" | sed -E 's/.*-([0-9]+)$/\1/')
  rate=$(echo "$name" | sed -E 's/.*-([0-9]+)k-[0-9]+$/\1/')
  # Events: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw
  read -r -a totals <<< "$(awk '$1 == "summary:" || $1 == "totals:" { $1 = ""; print; exit }' "$out")"
  if [ -z "$audio" ] || [ "${#totals[@]}" -lt 9 ]; then
    echo "$name: no audio length or event counts in the output" >&2
    exit 1
  fi
  awk -v n="$name" -v s="$audio" -v r="$rate" -v b="$block" \
      -v ir="${totals[0]}" -v i1="${totals[3]}" -v d1="${totals[4]} ${totals[5]}" \
      -v ll="${totals[6]} ${totals[7]} ${totals[8]}" \
      'BEGIN { hz = (r == 44 ? 44100 : r * 1000); blocks = int(s * hz / b + 0.5); split(d1, d); split(ll, l);
               printf "%-40s %7d %12.0f %9.0f %9.0f %9.0f\n", n, blocks, ir / blocks, i1 / blocks,
                      (d[1] + d[2]) / blocks, (l[1] + l[2] + l[3]) / blocks }'
  if [ -n "${VANTRIX_COLDCACHE_KEEP:-}" ]; then
    mkdir -p "$VANTRIX_COLDCACHE_KEEP"
    cp "$out" "$VANTRIX_COLDCACHE_KEEP/"
  fi
done
