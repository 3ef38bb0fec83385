#!/bin/sh
# Checks that the committed generated data is what its generator writes now:
# runs each generator listed in tools/generated.list into a scratch
# directory and compares every file written with the committed one.
#
# usage: tools/check-generated.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/check-generated.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
status=0
grep -v '^[[:space:]]*\(#\|$\)' "$root/tools/generated.list" |
while read -r generator committed; do
  out="$tmp/$generator"
  mkdir -p "$out"
  case $generator in
    *.py) python3 "$root/tools/$generator" --out "$out" ;;
    *) "$root/tools/$generator" --out "$out" ;;
  esac
  (cd "$out" && find . -type f) | sort | while read -r f; do
    if ! cmp -s "$out/$f" "$root/$committed/$f"; then
      echo "$0: $committed/${f#./} differs from what tools/$generator writes" >&2
      exit 1
    fi
  done || exit 1
  echo "$generator: $(cd "$out" && find . -type f | wc -l) files as committed"
done || status=1
exit $status
