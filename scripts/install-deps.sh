#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
# Idempotent and quick when everything is present: apt runs only for what is missing, through
# sudo when a normal user runs it (see apt-install.sh).
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # user interface
  qt6-base-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
  # Qt's own dialogs (file, print, message-box buttons) in Chinese: qtbase_zh_CN.qm
  qt6-translations-l10n
  # the desktop's sound settings behind 系统音量, 选择录音源 and the recorder's microphone button
  pavucontrol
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

"$(dirname "$0")/apt-install.sh" install-deps "${packages[@]}"
