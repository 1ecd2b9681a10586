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
# The aarch64 cross-build's libraries: Debian's arm64 packages installed beside the machine's own through
# multiarch (their -dev packages are Multi-Arch: same, so they share /usr/include with the amd64 ones and
# keep their libraries in /usr/lib/aarch64-linux-gnu). The emulated tests run on this C library too.
arm64_packages=(
  libc6:arm64 libstdc++6:arm64
  libcairo2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libx11-dev:arm64
  libxres-dev:arm64 libxtst-dev:arm64 libsndfile1-dev:arm64
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! grep -qx arm64 <<<"$(dpkg --print-foreign-architectures)"; then
  echo "Adding the arm64 architecture"
  $sudo dpkg --add-architecture arm64
fi

missing=()
for p in "${packages[@]}" "${arm64_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
