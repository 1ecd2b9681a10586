#!/usr/bin/env bash
# The thread tests under ThreadSanitizer: every GoogleTest suite whose name ends in "Threads"
# (e.g. ZunMidiAssignmentsThreads), selected by their CTest names (Suite.Case).
set -euo pipefail
bash scripts/build.sh tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROVOX_TSAN=ON
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan --output-on-failure --parallel "$(nproc)" --no-tests=error -R 'Threads\.'

