#!/usr/bin/env bash
# Sets everything up and runs every test stage in scripts/test-stages/ in order.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
for stage in scripts/test-stages/*.sh; do
  echo "=== ${stage##*/}"
  bash "$stage"
done
echo "All test stages passed."
