#!/usr/bin/env bash
# Sets everything up, builds Ferrovox and runs its main job: `ferrovox demo`, which renders a built-in
# test signal through five contrasting factory programs into ./ferrovox-demo/ and prints a summary of
# each render.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release -DCMAKE_BUILD_TYPE=Release
build/release/host/cli/ferrovox demo "$@"
