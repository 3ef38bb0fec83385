#!/bin/sh
# Installs from Debian's packages what the build and the tests need:
# the compilers and build tools, and the real consumers the tests check our
# output with (Ghostscript, psutils, netpbm, dvitype, tidy, xmllint, a
# headless browser) and the public font metrics some tests read.
set -eu
if [ "$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
PACKAGES="g++ clang libclang-rt-14-dev cmake make libgtest-dev python3 bison
  ghostscript psutils netpbm pngcheck libxml2-utils tidy w3c-sgml-lib
  texlive-binaries texlive-base fonts-urw-base35 t1utils dvipng dvisvgm
  unicode-data time
  chromium-headless-shell"
missing=
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends $missing
