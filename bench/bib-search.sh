#!/bin/sh
# Speed of the bibliographic tools: building an index, answering queries
# through it and by reading the database, and lurvik over many citations.
#
# usage: bench/bib-search.sh [references] [build-directory]
#
# Generates a database of the given number of references (default 50000)
# with authors, titles, journals and years drawn from small word lists,
# indexes it with tolmask, answers 2000 four-word queries with fenwaly
# through the index and then without it, and runs lurvik with accumulation
# over a document of 2000 citations; reports the times and the rates.
set -e
refs=${1:-50000}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin"
for p in tolmask fenwaly lurvik; do
  [ -x "$bin/$p" ] || { echo "$0: $bin/$p not built" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bib-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

awk -v n="$refs" 'BEGIN {
  split("Smith Jones Brown Taylor Wilson Davies Evans Thomas Roberts Walker", last)
  split("Ann Bob Carl Dora Ed Fay Gus Hal Ida Jon", first)
  split("theory practice design analysis systems methods structures models languages networks", word)
  srand(1)
  for (i = 1; i <= n; i++) {
    printf "%%A %s %s\n", first[int(rand() * 10) + 1], last[int(rand() * 10) + 1]
    printf "%%T On the %s of %s %s %d\n", word[int(rand() * 10) + 1], word[int(rand() * 10) + 1], word[int(rand() * 10) + 1], i
    printf "%%J Journal of %s\n%%D %d\n\n", word[int(rand() * 10) + 1], 1900 + i % 100
  }
}' > "$tmp/db"
# Queries of an author's two names, a title word and a year.
queries='BEGIN {
  split("Smith Jones Brown Taylor Wilson Davies Evans Thomas Roberts Walker", last)
  split("Ann Bob Carl Dora Ed Fay Gus Hal Ida Jon", first)
  split("theory practice design analysis systems methods structures models languages networks", word)
  srand(seed)
  for (i = 0; i < 2000; i++) {
    q = sprintf("%s %s %s %d", first[int(rand() * 10) + 1], last[int(rand() * 10) + 1], word[int(rand() * 10) + 1], 1900 + int(rand() * 100))
    if (doc)
      printf "text %d\n.[\n%s\n.]\n", i, q
    else
      print q
  }
}'
awk -v seed=2 -v doc=0 "$queries" > "$tmp/queries"
awk -v seed=3 -v doc=1 "$queries" > "$tmp/doc"

run() {  # label command...
  label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$tmp/time" "$@" > "$tmp/out" 2> /dev/null || true
  read -r seconds kbytes < "$tmp/time"
  printf "%-22s seconds %6.2f  peak memory %7d KiB\n" "$label" "$seconds" "$kbytes"
}
cd "$tmp"
run "tolmask ($refs refs)" "$bin/tolmask" db
run "fenwaly, index" sh -c "'$bin/fenwaly' db < queries"
mv db.i db.i.saved
run "fenwaly, linear" sh -c "'$bin/fenwaly' db < queries"
mv db.i.saved db.i
run "lurvik -e, index" "$bin/lurvik" -e -p db doc
