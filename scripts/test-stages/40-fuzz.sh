#!/usr/bin/env bash
# The fuzz targets of tests/fuzz/, built with clang for libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer in everything), each run for a short bounded time on a copy of its seed
# corpus (the repository is never written), all at once. Any crash, leak, hang or sanitizer report
# fails the stage; the input that caused it is kept in build/fuzz/findings/. docs/fuzzing.md says how
# to run the targets for hours.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FERROVOX_FUZZ_SECONDS:-20}
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROVOX_FUZZ=ON \
  -DFERROVOX_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all --parallel "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/findings"
pids=()
names=()
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  [ -x "$build/tests/fuzz/fuzz_$name" ] || { echo "no fuzz target for corpus $name"; exit 1; }
  cp -r "$corpus" "$work/$name"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" "$work/$name" \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz_${names[$i]}: $(grep -m1 'stat::number_of_executed_units' "$work/${names[$i]}.log" | awk '{print $2}') runs, no finding"
  else
    echo "fuzz_${names[$i]}: FINDING (input kept in $build/findings/)"
    tail -n 60 "$work/${names[$i]}.log"
    status=1
  fi
done
exit "$status"
