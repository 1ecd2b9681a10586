#!/usr/bin/env bash
# The same tests under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer.
set -euo pipefail
bash scripts/build.sh sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROVOX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --parallel "$(nproc)"
