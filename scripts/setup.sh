#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks use.
# Safe to run again: apt only installs what is missing.
set -euo pipefail

packages=(
  # cross toolchain and build
  g++-mingw-w64-x86-64 cmake make googletest ccache
  # zlib: the packer deflates embedded files, the runtime inflates them
  zlib1g-dev libz-mingw-w64-dev
  # native fuzzing and sanitizers
  clang libclang-rt-14-dev
  # running and observing Win32 programs
  wine wine64 fonts-wine xvfb xauth imagemagick xdotool x11-utils
  # sound: a null sink to play into and tools to read what arrived
  pulseaudio pulseaudio-utils sox multimon-ng python3
  # peers for benchmarks
  ebook2cw cw tcl bwbasic yabasic bc lua5.4 valgrind nsis
  # signing the installer
  osslsigncode openssl
)

sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${#missing[@]} Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_ apt-get update -q
  sudo_ apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: every package is installed"
