#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Ferrovox need, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev          # libFuzzer and the sanitizer runtimes
  clang-format                      # the format check
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libcairo2-dev libx11-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra   # the skin generator's lettering
  libsndfile1-dev
  valgrind xvfb time                # time: peak memory of the tool in its tests
  libxres-dev libxtst-dev             # the editor's window tests: client count, synthetic input
  g++-aarch64-linux-gnu qemu-user googletest   # the aarch64 cross-build and its tests under emulation
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
