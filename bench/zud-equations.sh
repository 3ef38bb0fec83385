#!/bin/sh
# Speed and memory of the equation preprocessor.
#
# usage: bench/zud-equations.sh [equations] [build-directory]
#
# Generates a document of the given number of display equations (default
# 20000) mixing fractions, scripts, roots, limits, delimiters, piles,
# matrices and macro calls, with a line of text holding two inline
# equations after each, runs zud on it in the formatter mode and in MathML
# and reports the equations per second of each and the peak resident
# memory.
set -e
count=${1:-20000}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
zud="$root/$build/bin/zud"
[ -x "$zud" ] || { echo "$0: $zud not built" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zud-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

awk -v count="$count" 'BEGIN {
  print ".EQ"
  print "delim $$"
  print "define pair % left ( $1 , $2 right ) %"
  print ".EN"
  split("x = {a + b} over {c - d}|" \
        "x sub i sup 2 + y sup {n + 1} = sqrt {a sup 2 + b sup 2}|" \
        "sum from {i = 1} to n i = {n ( n + 1 )} over 2|" \
        "A = left [ matrix { ccol { a above c } ccol { b above d } } right ]|" \
        "f(x) = left { lpile { 1 above 0 } right \"\" ~ pair(x, y) bar|" \
        "int from 0 to inf e sup {- x sup 2} dx = sqrt pi over 2", e, "|")
  for (i = 1; i <= count; i++) {
    print ".EQ"
    print e[i % 6 + 1]
    print ".EN"
    print "Text with $alpha sub " i "$ and $x hat + y dot$ inline."
  }
}' > "$tmp/in"

run() {
  /usr/bin/time -f "%e %M" -o "$tmp/time" "$zud" "$@" "$tmp/in" > "$tmp/out"
  read -r seconds kbytes < "$tmp/time"
  awk -v n="$count" -v s="$seconds" -v k="$kbytes" -v m="$1" 'BEGIN {
    rate = s > 0 ? n * 3 / s : 0
    printf "%-9s equations %d  seconds %.2f  equations/s %.0f  peak memory %d KiB\n", m, n * 3, s, rate, k
  }'
}
run -R
run -TMathML
