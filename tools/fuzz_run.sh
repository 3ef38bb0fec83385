#!/bin/sh
# Runs every fuzz target of a fuzz build for a while, several at once, each
# from its seeds and the corpus it has grown so far; reports the targets
# that found a crash, a hang or a sanitizer report (the input is saved as
# BUILD/fuzz/<target>/crash-*) and fails when any did.
#
# usage: tools/fuzz_run.sh [BUILD [SECONDS [JOBS]]]   (build-fuzz, 60, nproc)
#
# The random seed is fixed (FUZZ_SEED, default 1), so that a run from the
# seeds alone tries the same inputs in the same order on every machine.
set -eu

# Processor seconds (user and system) in the output of `times' (the second
# line, this shell's children so far: the fuzzer and every run it made).
cpu_seconds()
{
  awk 'NR == 2 {
    t = 0
    for (i = 1; i <= 2; i++) {
      split($i, ms, /m/)
      sub(/s$/, "", ms[2])
      t += ms[1] * 60 + ms[2]
    }
    printf "%.0f", t
  }' "$1"
}

if [ "${1-}" = --one ]; then
  fuzz=$2 seconds=$3 target=${4#fuzz_}
  dir=$fuzz/$target
  mkdir -p "$dir/corpus"
  dict=
  [ -f "$fuzz/$target.dict" ] && dict=-dict=$fuzz/$target.dict
  if "$fuzz/fuzz_$target" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=60 \
       -rss_limit_mb=4096 -print_final_stats=1 $dict -artifact_prefix="$dir/" \
       "$dir/corpus" "$dir/seeds" > "$dir/log" 2>&1; then
    found=
  else
    found=$(grep -m1 '==vemta-fuzz==\|ERROR: libFuzzer' "$dir/log" || echo 'a failure without a report line')
  fi
  times > "$dir/times"
  cpu=$(cpu_seconds "$dir/times")
  if [ -z "$found" ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    echo "$target: $runs runs in $cpu s of processor time, nothing found"
  else
    echo "$target: FOUND after $cpu s of processor time: $found (see $dir/log)"
  fi
  exit 0
fi
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-$(nproc 2>/dev/null || echo 4)}
fuzz=$build/fuzz
[ -f "$fuzz/targets.txt" ] || { echo "$0: no fuzz build in $build (make fuzz)" >&2; exit 2; }
results=$(xargs -P "$jobs" -n 1 sh "$0" --one "$fuzz" "$seconds" < "$fuzz/targets.txt" | sort)
echo "$results"
! echo "$results" | grep -q FOUND
