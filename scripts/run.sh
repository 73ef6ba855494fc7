#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program (arguments are passed on).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" Release "$root/build/release"
exec "$root/build/release/bin/lirra" "$@"
