#!/usr/bin/env bash
# scripts/build.sh DIR [cmake options...]: configures and builds one build tree under build/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "build/$dir" -G Ninja "$@" >/dev/null
cmake --build "build/$dir" --parallel "$(nproc)"
