#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
# Idempotent and quick when everything is present: apt runs only for what is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # user interface
  qt6-base-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
  # media backends
  libmpv-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libespeak-ng-dev espeak-ng-data libsdl2-dev libasound2-dev libfluidsynth-dev timgm6mb-soundfont
  # dictionaries (gzip-compressed StarDict files)
  zlib1g-dev
  # speech comparison (MFCC features): the FFT
  libfftw3-dev
  # Chinese must render on a fresh machine
  fonts-noto-cjk
  # headless runs and benchmarks
  xvfb xauth ffmpeg mpg123
  # desktop entries and the Debian package (desktop-file-validate, dpkg-shlibdeps, file)
  desktop-file-utils dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}" >&2
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
