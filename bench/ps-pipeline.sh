#!/bin/sh
# Speed and memory of the whole PostScript pipeline, beside plain TeX.
#
# usage: bench/ps-pipeline.sh [pages] [runs] [build-directory] [baseline-build]
#
# Generates the benchmark document (bench/bench-doc.awk, default 200
# pages) and the same paragraphs as a plain TeX file, then runs, alternately
# and `runs' times each (default 5):
#   - the pipeline: vemta -Tps (kazel and jovps);
#   - kazel -Tps alone;
#   - plain TeX followed by dvips (Debian's texlive-binaries);
#   - plain TeX alone;
# and reports the median processor time of each with the pages per second,
# the ratio of the pipeline to TeX with dvips and of kazel to TeX alone
# (the formatters side by side), the same ratios in elapsed (wall-clock)
# time, where the pipeline's stages run at once on a machine with more
# than one processor while dvips waits for TeX to finish, and the peak
# resident memory of each stage (kazel, jovps, tex, dvips).  Peak memory
# should not grow with the number of pages: compare two runs of different
# length.  With a baseline build directory (say, a second build tree of
# the code before a change: cmake -B build-before), its pipeline and kazel
# run in the same rounds, so that before and after are measured side by
# side.  Build directories are taken from the source tree's root unless
# they are absolute; their programs are in bin/.
set -e
pages=${1:-200}
runs=${2:-5}
build=${3:-build}
baseline=${4:-}
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench-lib.sh"
use_builds vemta kazel jovps
for p in tex dvips; do
  command -v $p > /dev/null || { echo "$0: $p not installed" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ps-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
awk -v pages="$pages" -f "$root/bench/bench-doc.awk" > doc.kz
awk -v pages="$pages" -v tex=1 -f "$root/bench/bench-doc.awk" > doc.tex
export VEMTA_FONT_PATH="$root/font" VEMTA_WEDL_PATH="$root/wedl"
export PATH="$bin:$PATH"

i=0
while [ $i -lt "$runs" ]; do
  measure pipeline.t sh -c 'vemta -Tps doc.kz > doc.ps'
  measure kazel.t sh -c 'kazel -Tps doc.kz > doc.io'
  measure tex.t sh -c "$(command -v tex) -interaction=batchmode doc.tex > /dev/null && $(command -v dvips) -q doc.dvi -o doc-tex.ps"
  measure texalone.t sh -c "$(command -v tex) -interaction=batchmode doc.tex > /dev/null"
  if [ -n "$base_bin" ]; then
    measure base-pipeline.t env PATH="$base_bin:$PATH" sh -c 'vemta -Tps doc.kz > doc.ps'
    measure base-kazel.t env PATH="$base_bin:$PATH" sh -c 'kazel -Tps doc.kz > doc.io'
  fi
  i=$((i + 1))
done
measure jovps.m jovps doc.io > /dev/null
measure kazel.m kazel -Tps doc.kz > /dev/null
measure texonly.m tex -interaction=batchmode doc.tex > /dev/null
measure dvips.m dvips -q doc.dvi -o doc-tex.ps
peak()
{
  awk '{ print $2 }' "$1"
}
written=$(grep -c '^%%Page: ' doc.ps || true)
tex_pages=$(grep -c '^%%Page: ' doc-tex.ps || true)
awk -v p="$written" -v tp="$tex_pages" -v pipe="$(median pipeline.t)" \
    -v kaz="$(median kazel.t)" -v tex="$(median tex.t)" -v tx="$(median texalone.t)" \
    -v mk="$(peak kazel.m)" -v mj="$(peak jovps.m)" -v mt="$(peak texonly.m)" \
    -v md="$(peak dvips.m)" -v wpipe="$(median pipeline.t 3)" \
    -v wkaz="$(median kazel.t 3)" -v wtex="$(median tex.t 3)" \
    -v wtx="$(median texalone.t 3)" 'BEGIN {
  printf "pages: vemta %d, TeX %d\n", p, tp
  printf "vemta -Tps       cpu %.2f s  pages/s %.0f\n", pipe, (pipe > 0 ? p / pipe : 0)
  printf "kazel -Tps       cpu %.2f s  pages/s %.0f\n", kaz, (kaz > 0 ? p / kaz : 0)
  printf "tex + dvips      cpu %.2f s  pages/s %.0f\n", tex, (tex > 0 ? tp / tex : 0)
  printf "tex alone        cpu %.2f s  pages/s %.0f\n", tx, (tx > 0 ? tp / tx : 0)
  if (tex > 0 && tx > 0)
    printf "ratios: pipeline to tex + dvips %.2f, kazel to tex %.2f\n", pipe / tex, kaz / tx
  printf "elapsed: vemta -Tps %.2f s, kazel %.2f s, tex + dvips %.2f s, tex %.2f s\n", wpipe, wkaz, wtex, wtx
  if (wtex > 0 && wtx > 0)
    printf "elapsed ratios: pipeline to tex + dvips %.2f, kazel to tex %.2f\n", wpipe / wtex, wkaz / wtx
  printf "peak memory KiB: kazel %d  jovps %d  tex %d  dvips %d\n", mk, mj, mt, md
}'
if [ -n "$base_bin" ]; then
  awk -v pipe="$(median base-pipeline.t)" -v kaz="$(median base-kazel.t)" \
      -v tex="$(median tex.t)" -v tx="$(median texalone.t)" -v p="$written" -v b="$baseline" 'BEGIN {
    printf "baseline %s:\n", b
    printf "vemta -Tps       cpu %.2f s  pages/s %.0f\n", pipe, (pipe > 0 ? p / pipe : 0)
    printf "kazel -Tps       cpu %.2f s  pages/s %.0f\n", kaz, (kaz > 0 ? p / kaz : 0)
    if (tex > 0 && tx > 0)
      printf "ratios: pipeline to tex + dvips %.2f, kazel to tex %.2f\n", pipe / tex, kaz / tx
  }'
fi
