#!/bin/sh
# Formats the sample document to the terminal from the build tree.
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
PATH="$root/$build/bin:$PATH"
VEMTA_FONT_PATH="$root/font"
VEMTA_WEDL_PATH="$root/wedl"
export PATH VEMTA_FONT_PATH VEMTA_WEDL_PATH
if [ -x "$root/$build/bin/vemta" ] && [ -x "$root/$build/bin/kazel" ] && [ -x "$root/$build/bin/jovtty" ]; then
  exec vemta -Tutf8 "$root/doc/sample.kz"
fi
echo "built so far:"; ls "$root/$build/bin"
