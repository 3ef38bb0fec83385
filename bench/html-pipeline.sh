#!/bin/sh
# Speed of the HTML road beside the PostScript one on the same text.
#
# usage: bench/html-pipeline.sh [pages] [runs] [build-directory] [baseline-build]
#
# Generates the benchmark document (bench/bench-doc.awk, default 2000
# pages of filled paragraphs), then runs, alternately and `runs' times each
# (default 5): kazel -Tps, kazel -Thtml, vemta -Tps (kazel and jovps) and
# vemta -Thtml (pre-jovhtml, kazel and post-jovhtml).  Reports the median
# processor time of each (user and system, children included) and the
# ratios of html to ps, for the formatter alone and for the pipeline, beside
# the aims: kazel -Thtml at most twice kazel -Tps, vemta -Thtml at most 1.6
# times vemta -Tps on a document without images.  With a baseline build
# directory (say, a build of the code before a change), its kazel -Thtml
# and vemta -Thtml run in the same rounds.  Build directories are taken from the source tree's root
# unless they are absolute; their programs are in bin/.
set -e
pages=${1:-2000}
runs=${2:-5}
build=${3:-build}
baseline=${4:-}
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench-lib.sh"
use_builds vemta kazel jovps pre-jovhtml post-jovhtml
tmp=$(mktemp -d "${TMPDIR:-/tmp}/html-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
awk -v pages="$pages" -f "$root/bench/bench-doc.awk" > doc.kz
export VEMTA_FONT_PATH="$root/font" VEMTA_WEDL_PATH="$root/wedl"

i=0
while [ $i -lt "$runs" ]; do
  measure kazel-ps.t env PATH="$bin:$PATH" sh -c 'kazel -Tps doc.kz > /dev/null'
  measure kazel-html.t env PATH="$bin:$PATH" sh -c 'kazel -Thtml doc.kz > /dev/null'
  measure vemta-ps.t env PATH="$bin:$PATH" sh -c 'vemta -Tps doc.kz > /dev/null'
  measure vemta-html.t env PATH="$bin:$PATH" sh -c 'vemta -Thtml doc.kz > /dev/null'
  if [ -n "$base_bin" ]; then
    measure base-kazel-html.t env PATH="$base_bin:$PATH" sh -c 'kazel -Thtml doc.kz > /dev/null'
    measure base-vemta-html.t env PATH="$base_bin:$PATH" sh -c 'vemta -Thtml doc.kz > /dev/null'
  fi
  i=$((i + 1))
done
awk -v kp="$(median kazel-ps.t)" -v kh="$(median kazel-html.t)" \
    -v vp="$(median vemta-ps.t)" -v vh="$(median vemta-html.t)" 'BEGIN {
  printf "kazel -Tps    cpu %.2f s\n", kp
  printf "kazel -Thtml  cpu %.2f s  (%.2f times kazel -Tps; aim: at most 2)\n", kh, (kp > 0 ? kh / kp : 0)
  printf "vemta -Tps    cpu %.2f s\n", vp
  printf "vemta -Thtml  cpu %.2f s  (%.2f times vemta -Tps; aim: at most 1.6)\n", vh, (vp > 0 ? vh / vp : 0)
}'
if [ -n "$base_bin" ]; then
  awk -v kh="$(median base-kazel-html.t)" -v vh="$(median base-vemta-html.t)" \
      -v kp="$(median kazel-ps.t)" -v vp="$(median vemta-ps.t)" -v b="$baseline" 'BEGIN {
    printf "baseline %s:\n", b
    printf "kazel -Thtml  cpu %.2f s  (%.2f times kazel -Tps)\n", kh, (kp > 0 ? kh / kp : 0)
    printf "vemta -Thtml  cpu %.2f s  (%.2f times vemta -Tps)\n", vh, (vp > 0 ? vh / vp : 0)
  }'
fi
