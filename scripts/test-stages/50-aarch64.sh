#!/usr/bin/env bash
# The signal path's layers and their tests (dsp, engines, params and the processing frame, with the
# frame's bit-identity to the plain frame and its output against the table made on x86-64) cross-built
# for Linux aarch64 with Debian's cross compiler and GoogleTest from Debian's sources, run under
# qemu-user. The exhaustive sweeps of the level, power and sine forms take minutes under the emulator:
# FERROVOX_AARCH64_SWEEPS=1 runs them too.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/aarch64
bash scripts/build.sh aarch64 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DFERROVOX_CORE_ONLY=ON -DFERROVOX_GTEST_SOURCE=/usr/src/googletest
sweeps='^KqspLevel(Math|Runs)\.[A-Za-z]*OnEvery|^KqspSine\.PolynomialStaysWithinFiveUlps'
[ "${FERROVOX_AARCH64_SWEEPS:-0}" = 1 ] && sweeps='^$'
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -E "$sweeps"
