#!/usr/bin/env bash
# scripts/engine-curves.sh [BUILD]: redraws the pictures of docs/engines.md, one per engine, with the
# ferrovox tool and plug-in of the build tree BUILD (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
for engine in Thru Fuzz Saturate Distort Clip Warp Degrade RingMod; do
  name=$(echo "$engine" | tr '[:upper:]' '[:lower:]')
  "$build/host/cli/ferrovox" curves "docs/engines/$name.png" --engine "$engine" \
    --plugin "$build/shell/plugin/Ferrovox.so"
done
