#!/bin/sh
# Checks that the text of the user's guide, as its PDF and PostScript
# give it back to a reader's search, copy and paste, has the words of its
# terminal version: no word joined to the next, none split in two
# (tools/ps_words.py --spacing; the layout of tables, pictures, equations
# and page headings differs by device, and is left aside).
#
#   tools/check_guide_text.sh [BUILD]   (a ctest test)
#
# The guide is typeset into a scratch directory by tools/build_guide.sh,
# and for the utf8 terminal with the options that it uses.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
  /*) ;;
  *) build=$top/$build ;;
esac
tmp=$(mktemp -d "${TMPDIR:-/tmp}/guide-text.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
sh "$top/tools/build_guide.sh" -o "$tmp" "$build" > /dev/null
cd "$tmp"
"$build/bin/vemta" -t -e -p -R -Tutf8 -rTc=1 guide.kz > guide.txt
python3 "$top/tools/ps_words.py" --spacing --text guide.txt guide.pdf guide.ps
