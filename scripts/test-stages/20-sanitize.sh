#!/usr/bin/env bash
# The same tests under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, built at -O1
# with line tables only: enough for the sanitizers' reports, at half the build time of -O2 -g.
set -euo pipefail
bash scripts/build.sh sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROVOX_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --parallel "$(nproc)"
