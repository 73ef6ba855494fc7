#!/usr/bin/env bash
# Builds the Debian package in Release: build/package/lirra_<version>_<arch>.deb
# Install it with: apt install ./build/package/lirra_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" Release "$root/build/package"
cd "$root/build/package"
rm -f lirra_*.deb
cpack -G DEB >/dev/null
ls "$root"/build/package/lirra_*.deb
