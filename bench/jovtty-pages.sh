#!/bin/sh
# Speed and memory of the terminal driver.
#
# usage: bench/jovtty-pages.sh [pages] [build-directory]
#
# Generates deterministic intermediate output for the utf8 device, pages
# of 60 text rows with bold and underlined words, a colour change and a
# ruled box each (default 1000 pages), runs jovtty on it and reports the
# pages per second, the output bytes per second and the peak resident
# memory.
set -e
pages=${1:-1000}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
jovtty="$root/$build/bin/jovtty"
[ -x "$jovtty" ] || { echo "$0: $jovtty not built" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/jovtty-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

awk -v pages="$pages" 'BEGIN {
  split("alpha bravo charlie delta echo foxtrot golf hotel india juliet " \
        "kilo lima mike november oscar papa quebec romeo sierra tango", w, " ")
  print "x T utf8"
  print "x res 240 24 40"
  print "x init"
  seed = 1
  for (p = 1; p <= pages; p++) {
    if (p > 1)
      print "V2640"
    print "p" p
    if (p == 1) {
      print "x font 1 R"
      print "x font 2 I"
      print "x font 3 B"
    }
    print "f1"
    print "s10"
    for (r = 1; r <= 60; r++) {
      print "V" (r + 2) * 40
      print "H240"
      col = 10
      while (col < 70) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        word = w[1 + int(seed / 65536) % 20]
        font = seed % 10 == 0 ? 3 : seed % 10 == 1 ? 2 : 1
        print "f" font
        print "t" word
        print "wh24"
        col += length(word) + 1
      }
      print "n40 0"
    }
    print "mr 65535 0 0"
    print "V2520"
    print "H240"
    print "Dp 1440 0 0 80 -1440 0"
    print "md"
  }
  print "x trailer"
  print "V2640"
  print "x stop"
}' > "$tmp/in"

export VEMTA_FONT_PATH="$root/font"
/usr/bin/time -f "%e %M" -o "$tmp/time" "$jovtty" "$tmp/in" > "$tmp/out"
read -r seconds kbytes < "$tmp/time"
bytes=$(wc -c < "$tmp/out")
awk -v p="$pages" -v b="$bytes" -v s="$seconds" -v k="$kbytes" 'BEGIN {
  prate = s > 0 ? p / s : 0
  brate = s > 0 ? b / s / 1048576 : 0
  printf "pages %d  seconds %.2f  pages/s %.0f  output MiB/s %.1f  peak memory %d KiB\n", p, s, prate, brate, k
}'
