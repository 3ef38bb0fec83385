#!/bin/sh
# Speed and memory of the table preprocessor.
#
# usage: bench/kam-tables.sh [rows] [build-directory]
#
# Generates a document of one allbox table of five columns (left, centred,
# numeric, alphabetic and a text block every tenth row) with the given
# number of rows (default 20000), a rule line every fifty rows and a
# spanned heading, runs kam on it and reports the rows per second, the
# output bytes per second and the peak resident memory.
set -e
rows=${1:-20000}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
kam="$root/$build/bin/kam"
[ -x "$kam" ] || { echo "$0: $kam not built" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kam-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

awk -v rows="$rows" 'BEGIN {
  print ".TS"
  print "allbox tab(:);"
  print "c s s s s"
  print "l c n a l."
  print "A heading over every column"
  for (r = 1; r <= rows; r++) {
    if (r % 50 == 0)
      print "_"
    if (r % 10 == 0)
      print "row " r ":mid:" r "." r % 7 ":al" r ":T{\nblock text of row " r "\nT}"
    else
      print "row " r ":mid:" r "." r % 7 ":al" r ":plain"
  }
  print ".TE"
}' > "$tmp/in"

/usr/bin/time -f "%e %M" -o "$tmp/time" "$kam" "$tmp/in" > "$tmp/out"
read -r seconds kbytes < "$tmp/time"
bytes=$(wc -c < "$tmp/out")
awk -v r="$rows" -v b="$bytes" -v s="$seconds" -v k="$kbytes" 'BEGIN {
  rrate = s > 0 ? r / s : 0
  brate = s > 0 ? b / s / 1048576 : 0
  printf "rows %d  seconds %.2f  rows/s %.0f  output MiB/s %.1f  peak memory %d KiB\n", r, s, rrate, brate, k
}'
