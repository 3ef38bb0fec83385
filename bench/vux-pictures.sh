#!/bin/sh
# Speed and memory of the picture preprocessor.
#
# usage: bench/vux-pictures.sh [pictures] [build-directory]
#
# Generates a document of the given number of pictures (default 2000), each
# with labelled boxes and arrows, a dashed ellipse, a dotted circle, a
# rounded box, an arc and a spline, and a loop that draws ten more boxes;
# runs vux on it and reports the pictures per second, the output bytes per
# second and the peak resident memory.
set -e
pictures=${1:-2000}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
vux="$root/$build/bin/vux"
[ -x "$vux" ] || { echo "$0: $vux not built" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vux-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

awk -v n="$pictures" 'BEGIN {
  for (p = 1; p <= n; p++) {
    print "Text before picture " p "."
    print ".PS"
    print "A: box \"in\" \"" p "\"; arrow; B: ellipse dashed \"parse\"; arrow"
    print "C: circle dotted \"out\"; arc -> cw from C.s to A.s"
    print "box rad 0.1 wid 1 ht 0.4 at B.s + (0, -1) \"rounded\""
    print "spline -> from A.n up 0.5 then right 2 then down 0.5"
    print "for i = 1 to 10 do { box wid 0.2 ht 0.2 at (i * 0.3, -2) }"
    print ".PE"
  }
}' > "$tmp/in"

/usr/bin/time -f "%e %M" -o "$tmp/time" "$vux" "$tmp/in" > "$tmp/out"
read -r seconds kbytes < "$tmp/time"
bytes=$(wc -c < "$tmp/out")
awk -v p="$pictures" -v b="$bytes" -v s="$seconds" -v k="$kbytes" 'BEGIN {
  prate = s > 0 ? p / s : 0
  brate = s > 0 ? b / s / 1048576 : 0
  printf "pictures %d  seconds %.2f  pictures/s %.0f  output MiB/s %.1f  peak memory %d KiB\n", p, s, prate, brate, k
}'
