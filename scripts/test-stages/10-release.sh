#!/usr/bin/env bash
# The normal optimised build and its tests.
set -euo pipefail
bash scripts/build.sh release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure --parallel "$(nproc)"
