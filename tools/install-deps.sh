#!/bin/sh
# Installs from Debian's packages what the build and the tests need.
set -eu
if [ "$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends g++ cmake make libgtest-dev python3
