#!/usr/bin/env bash
# Installs what bench/align_bench needs beyond the project's own packages: a second speech
# synthesizer (flite), so that the recording the aligner is measured on is made by no part of the
# aligner. Not a runtime dependency of the program.
set -euo pipefail
if ! command -v flite >/dev/null 2>&1; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends flite
fi
