#!/usr/bin/env bash
# scripts/fuzz-long.sh SECONDS [TARGET...]: runs fuzz targets for a long time, one process each, in the
# background of this shell (wait for them, or leave them running with nohup). Works from a snapshot of
# the fuzz build in build/fuzz-long/<stamp>/, so rebuilding meanwhile does not disturb the runs; each
# target's corpus grows in build/fuzz-long/corpus/<target>/ (kept between runs, seeded from
# tests/fuzz/corpus/), findings land in build/fuzz-long/findings/, logs in the snapshot folder.
# Build first with scripts/test-stages/40-fuzz.sh (or FERROVOX_FUZZ_SECONDS=1 for just the build).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$1; shift
targets=("$@")
if ((${#targets[@]} == 0)); then
  for corpus in tests/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
root=build/fuzz-long
snapshot=$root/$(date +%Y%m%d-%H%M%S)
mkdir -p "$snapshot" "$root/findings"
cp build/fuzz/tests/fuzz/fuzz_* "$snapshot/"
cp build/fuzz/shell/plugin/Ferrovox.so "$snapshot/"
for name in "${targets[@]}"; do
  mkdir -p "$root/corpus/$name"
  cp -n tests/fuzz/corpus/"$name"/* "$root/corpus/$name/" 2>/dev/null || true
  FERROVOX_FUZZ_PLUGIN=$PWD/$snapshot/Ferrovox.so ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    nohup "$snapshot/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/findings/$name-" "$root/corpus/$name" >"$snapshot/$name.log" 2>&1 &
  echo "fuzz_$name: pid $! log $snapshot/$name.log"
done
