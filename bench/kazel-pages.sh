#!/bin/sh
# Speed and memory of the formatter on a terminal device.
#
# usage: bench/kazel-pages.sh [pages] [build-directory]
#
# Generates a deterministic document of filled, adjusted paragraphs with a
# header and a footer trap, long enough for about the given number of pages
# (default 1000), formats it with kazel -Tutf8 and reports the pages
# written, the pages per second and the peak resident memory.  With
# KAZEL_BENCH_DOC set, the generated document is also copied there (for
# profiling with perf or callgrind).
set -e
pages=${1:-1000}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
kazel="$root/$build/bin/kazel"
[ -x "$kazel" ] || { echo "$0: $kazel not built" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kazel-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

awk -v pages="$pages" -f "$root/bench/bench-doc.awk" > "$tmp/doc.kz"

[ -n "$KAZEL_BENCH_DOC" ] && cp "$tmp/doc.kz" "$KAZEL_BENCH_DOC"
# The project's own data, start-up files included, wherever the build lives.
export VEMTA_FONT_PATH="$root/font" VEMTA_WEDL_PATH="$root/wedl"
/usr/bin/time -f "%e %U %S %M" -o "$tmp/time" "$kazel" -Tutf8 "$tmp/doc.kz" > "$tmp/out"
read -r seconds user sys kbytes < "$tmp/time"
written=$(grep -c '^p' "$tmp/out" || true)
# Pages per second of processor time, which a loaded machine disturbs less
# than the elapsed time.
awk -v p="$written" -v s="$seconds" -v u="$user" -v y="$sys" -v k="$kbytes" 'BEGIN {
  cpu = u + y
  rate = cpu > 0 ? p / cpu : 0
  printf "pages %d  elapsed %.2f s  cpu %.2f s  pages/s %.0f  peak memory %d KiB\n", p, s, cpu, rate, k
}'
