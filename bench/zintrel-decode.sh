#!/bin/sh
# Speed of the input encoding converter's decoders.
#
# usage: bench/zintrel-decode.sh [megabytes] [build-directory]
#
# Generates a text of the given size (default 20 MB) in which every fifth
# character is outside ASCII, converts it from UTF-8 (the built-in decoder),
# from Latin-1 and from UTF-16 (through iconv), and reports the input bytes
# per second and the peak resident memory of each run.
set -e
mb=${1:-20}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
zintrel="$root/$build/bin/zintrel"
[ -x "$zintrel" ] || { echo "$0: $zintrel not built" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zintrel-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp" "$mb" <<'PY'
import sys
tmp, mb = sys.argv[1], int(sys.argv[2])
line = "Caf\u00e9 na\u00efve \u00e0 la cr\u00e8me, \u20ac5 \u2014 \u00fcber Stra\u00dfe.\n"
text = line * (mb * 1024 * 1024 // len(line.encode("utf-8")))
open(f"{tmp}/utf8", "wb").write(text.encode("utf-8"))
open(f"{tmp}/latin1", "wb").write(text.encode("latin-1", "replace"))
open(f"{tmp}/utf16", "wb").write(text.encode("utf-16"))
PY

run() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$tmp/time" "$zintrel" -r "$@" > /dev/null
  read -r seconds kbytes < "$tmp/time"
  bytes=$(wc -c < "$tmp/$name")
  awk -v n="$name" -v b="$bytes" -v s="$seconds" -v k="$kbytes" 'BEGIN {
    if (s == 0) s = 0.01
    printf "%-7s %8.1f MB/s  %6d kB peak\n", n, b / s / 1048576, k
  }'
}
run utf8 -e utf-8 "$tmp/utf8"
run latin1 -e latin1 "$tmp/latin1"
run utf16 "$tmp/utf16"
