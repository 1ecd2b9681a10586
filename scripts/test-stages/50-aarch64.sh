#!/usr/bin/env bash
# The whole of Ferrovox cross-built for Linux aarch64: Debian's cross compiler against Debian's arm64
# multiarch libraries (scripts/setup.sh installs them), GoogleTest from Debian's sources, no benchmarks.
# Under qemu-user then: the plug-in's exports, every test that runs inside one emulated process (the
# editor's window tests against the build machine's own Xvfb, which they start themselves), and the
# aarch64 `ferrovox` tool rendering through the aarch64 Ferrovox.so, whose files must equal the x86-64
# tool's where build/release is configured (as the release stage leaves it). Not run here: the tool's
# own tests, which start the tool as a subprocess, and the skin generator's test (neither is built).
# Slow under the emulator and skipped unless FERROVOX_AARCH64_SWEEPS=1: the exhaustive sweeps of the
# level, power and sine forms, and the factory programs' level test (tools_tests).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/aarch64
bash scripts/build.sh aarch64 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DFERROVOX_GTEST_SOURCE=/usr/src/googletest -DFERROVOX_BENCH=OFF

plugin=$build/shell/plugin/Ferrovox.so
exports=$(aarch64-linux-gnu-nm -D --defined-only "$plugin" | awk '{ print $NF }' | sort | tr '\n' ' ')
if [ "$exports" != "VSTPluginMain main " ]; then
  echo "$plugin exports: $exports (expected exactly VSTPluginMain and main)"
  exit 1
fi

# A test takes seconds under the emulator: one that hangs fails after ten minutes instead of holding CI.
selection=(--timeout 600 -E '^KqspLevel(Math|Runs)\.[A-Za-z]*OnEvery|^KqspSine\.PolynomialStaysWithinFiveUlps'
  -LE '^tools_tests$')
[ "${FERROVOX_AARCH64_SWEEPS:-0}" = 1 ] && selection=()
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "${selection[@]}"

# A host's whole path on aarch64: the tool loads the plug-in, renders the demo's five programs (16-bit
# WAV) and one program in 32-bit integers (not float: a float file's peak chunk holds the time it was
# written); the same commands on x86-64 must give the same bytes.
render() { # render OUTDIR PLUGIN TOOL...
  local out=$1 plugin=$2
  shift 2
  rm -rf "$out"
  XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" "$@" demo "$out" --plugin "$plugin" >/dev/null
  XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" "$@" render "$out/input.wav" \
    "$out/program-40.wav" --plugin "$plugin" --program 40 --bits 32 --tail 1 >/dev/null
}
render "$build/end-to-end/aarch64" "$plugin" qemu-aarch64 -L / "$build/host/cli/ferrovox"
x86_tool=build/release/host/cli/ferrovox
x86_plugin=build/release/shell/plugin/Ferrovox.so
if [ -f build/release/build.ninja ]; then
  cmake --build build/release --parallel "$(nproc)" --target ferrovox Ferrovox >/dev/null
  render "$build/end-to-end/x86-64" "$x86_plugin" "$x86_tool"
  for wav in "$build"/end-to-end/x86-64/*.wav; do
    cmp "$wav" "$build/end-to-end/aarch64/${wav##*/}"
  done
  echo "aarch64 renders equal the x86-64 renders byte for byte."
else
  echo "aarch64 renders made; no x86-64 build in build/release to compare them with."
fi
