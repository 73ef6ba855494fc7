#!/usr/bin/env bash
# Usage: scripts/build.sh BUILD_TYPE BUILD_DIR [extra cmake args]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
type="${1:-Release}"; dir="${2:-$root/build/release}"; shift 2 || true
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
# Globbed sources: a header added since the last build is only seen by moc when the autogen
# steps run again, which their timestamps would otherwise prevent.
find "$dir" -path '*_autogen/timestamp' -delete
cmake --build "$dir"
