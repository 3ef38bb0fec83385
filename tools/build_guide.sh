#!/bin/sh
# Typesets the user's guide, doc/guide.kz, with the programs of a build:
# doc/guide.ps, doc/guide.pdf (the PostScript through Ghostscript's
# pdfwrite device), doc/guide.html with its equation images in
# doc/guide-img/, and doc/guide.utf8, the terminal version (less -R).
# doc/guide.toc holds the contents between two runs, and doc/guide-tty.toc
# those of the terminal version, whose pages differ.
#
#   tools/build_guide.sh [BUILD]                   (make doc)
#   tools/build_guide.sh --check [-o DIR] [BUILD]  (CI, and a ctest test)
#
# -o DIR writes the outputs into DIR instead of doc/, formatting a copy of
# the guide's sources there (the guide names its macro file and its
# database relative to itself).
# Every run has all warnings on (-ww).  With --check the script fails when
# the formatter or a preprocessor writes anything on its standard error, when
# Ghostscript does not read the PostScript and the PDF without a complaint,
# or when tidy finds errors in the HTML.
set -eu
check=0
out=
while [ $# -gt 0 ]; do
  case $1 in
    --check) check=1; shift ;;
    -o) out=$2; shift 2 ;;
    *) break ;;
  esac
done
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
  /*) ;;
  *) build=$top/$build ;;
esac
bin=$build/bin
[ -x "$bin/vemta" ] || { echo "$0: no programs in $bin (make build first)" >&2; exit 1; }
doc=$top/doc
if [ -n "$out" ]; then
  mkdir -p "$out"
  cp "$doc/guide.kz" "$doc/guide-macros.kz" "$doc/guide.refs" "$out"
  cd "$out"
else
  cd "$doc"
fi
where=$(pwd)
err=$(mktemp)
trap 'rm -f "$err" "$err.gs"' EXIT
status=0

# Runs vemta on the guide for device $1 into file $2, with the further
# options after them; the formatter's messages are kept in $err.
format() {
  dev=$1 file=$2
  shift 2
  if ! "$bin/vemta" -ww -t -e -p -R -T"$dev" "$@" guide.kz > "$file" 2> "$err"; then
    echo "$0: formatting the guide on $dev failed:" >&2
    cat "$err" >&2
    exit 1
  fi
  if [ -s "$err" ]; then
    if [ $check = 1 ]; then
      echo "$0: formatting the guide on $dev gave messages:" >&2
      status=1
    fi
    cat "$err" >&2
  fi
}

# The first run writes the contents' entries on the standard error
# (guide-macros.kz, Ct) for device $1 into file $2; the second prints them
# from that file.
toc_run() {
  if ! "$bin/vemta" -ww -t -e -p -R -z -T"$1" -rTc=0 guide.kz 2> "$err"; then
    echo "$0: formatting the guide for its contents failed:" >&2
    cat "$err" >&2
    exit 1
  fi
  sed -n 's/^toc://p' "$err" > "$2"
  if grep -v '^toc:' "$err" > "$err.gs"; then
    [ $check = 1 ] && status=1
    cat "$err.gs" >&2
  fi
}

toc_run ps guide.toc
toc_run utf8 guide-tty.toc
format ps guide.ps -rTc=1
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=guide.pdf guide.ps
rm -rf guide-img
format html guide.html -P-n -P-Dguide-img -P-Iguide
format utf8 guide.utf8 -rTc=1
echo "$where: guide.ps, guide.pdf, guide.html and guide.utf8 written"

if [ $check = 1 ]; then
  for f in guide.ps guide.pdf; do
    if ! gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$f" > "$err.gs" 2>&1 \
        || [ -s "$err.gs" ]; then
      echo "$0: Ghostscript does not accept $where/$f:" >&2
      cat "$err.gs" >&2
      status=1
    fi
  done
  # tidy exits with 1 for warnings (tables without summaries), 2 for errors.
  tidy_status=0
  tidy -errors -q guide.html > /dev/null 2> "$err.gs" || tidy_status=$?
  if [ $tidy_status -ge 2 ]; then
    echo "$0: tidy finds errors in $where/guide.html:" >&2
    cat "$err.gs" >&2
    status=1
  fi
  [ $status = 0 ] && echo "the guide formats without messages on ps, html and utf8"
fi
exit $status
