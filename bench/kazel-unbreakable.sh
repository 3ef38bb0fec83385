#!/bin/sh
# Time of the formatter on lines that have no break point: a glyph and a
# motion repeated on one line, a glyph between italic corrections and
# motions, and an equation matrix set on one line.  The cost should grow
# with the line's nodes, not with their square; the target is 20,000 of
# the first kind in under 0.2 s.
#
# usage: bench/kazel-unbreakable.sh [nodes] [build-directory]
set -e
nodes=${1:-20000}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin"
for p in kazel zud; do
  [ -x "$bin/$p" ] || { echo "$0: $bin/$p not built" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kazel-unbreakable.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export VEMTA_FONT_PATH="$root/font" VEMTA_WEDL_PATH="$root/wedl"

awk -v n="$nodes" 'BEGIN {
  for (i = 0; i < n / 2; i++) printf "x\\h'\''1p'\''"
  print ""
}' > "$tmp/motions.kz"
awk -v n="$nodes" 'BEGIN {
  for (i = 0; i < n / 5; i++) printf "\\,x\\/\\h'\''-1p'\''\\h'\''1p'\''"
  print ""
}' > "$tmp/corrections.kz"
awk -v n="$nodes" 'BEGIN {
  cols = 100; rows = int(n / 500); if (rows < 1) rows = 1
  print ".EQ"; print "matrix {"
  for (c = 0; c < cols; c++) {
    printf "ccol {"
    for (r = 0; r < rows; r++) printf "%s x", r ? " above" : ""
    print " }"
  }
  print "}"; print ".EN"
}' | "$bin/zud" > "$tmp/matrix.kz"

for doc in motions corrections matrix; do
  /usr/bin/time -f "%U %S" -o "$tmp/time" "$bin/kazel" -Tps "$tmp/$doc.kz" \
    > /dev/null 2> "$tmp/err"
  read -r user sys < "$tmp/time"
  awk -v d="$doc" -v n="$nodes" -v u="$user" -v y="$sys" \
    'BEGIN { printf "%-12s %6d nodes  cpu %.2f s\n", d, n, u + y }'
done
