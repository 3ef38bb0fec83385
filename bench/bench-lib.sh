# Sourced by the benchmarks that run a build beside a baseline build in
# rounds: the builds' programs, and the times of each command measured.
# With root (the source tree), build and baseline (build directories, taken
# from root unless absolute; baseline may be empty) set, `use_builds
# PROGRAM...' sets bin and base_bin to their programs' directories
# (base_bin empty without a baseline) and stops the benchmark when one
# lacks a program.

# The programs of a build directory.
programs_of()
{
  case $1 in
    /*) echo "$1/bin" ;;
    *) echo "$root/$1/bin" ;;
  esac
}

use_builds()
{
  bin=$(programs_of "$build")
  base_bin=${baseline:+$(programs_of "$baseline")}
  for b in "$bin" $base_bin; do
    for p in "$@"; do
      [ -x "$b/$p" ] || { echo "$0: $b/$p not built" >&2; exit 1; }
    done
  done
}

# Processor time (user + system, children included), peak memory and
# elapsed time of one command, appended to the file named first.
measure()
{
  out=$1
  shift
  /usr/bin/time -f "%U %S %M %e" -o time.out "$@"
  awk '{ printf "%.3f %d %.3f\n", $1 + $2, $3, $4 }' time.out >> "$out"
}

# The median of a column of the file (1: processor time, 3: elapsed).
median()
{
  awk -v c="${2:-1}" '{ print $c }' "$1" | sort -n |
    awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}
