#!/usr/bin/env bash
# The thread tests under ThreadSanitizer: every GoogleTest suite whose name ends in "Threads"
# (e.g. ZunMidiAssignmentsThreads), selected by their CTest names (Suite.Case). Only the test binaries
# that hold such suites are built; a new "Threads" suite in another binary needs its target added here.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROVOX_TSAN=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
cmake --build build/tsan --parallel "$(nproc)" \
  --target controls_tests editor_tests engines_tests params_tests shell_tests stress_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan --output-on-failure --parallel "$(nproc)" --no-tests=error -R 'Threads\.'
