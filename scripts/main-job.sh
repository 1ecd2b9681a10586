#!/usr/bin/env bash
# Sets everything up, builds Ferrovox and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release -DCMAKE_BUILD_TYPE=Release
# What a host sees of the plug-in: identity and the 26 parameters with their texts.
build/release/host/probe/ferrovox-probe
