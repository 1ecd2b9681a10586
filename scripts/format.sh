#!/usr/bin/env bash
# scripts/format.sh [--check]: formats every C++ file of the tree with the repository's .clang-format
# (clang-format 14, Debian 12's); --check changes nothing and fails when a file is not formatted.
# Generated files keep their generator's layout; hand-aligned tables inside files are fenced with
# "// clang-format off" / "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."
generated='^(engines/zunFuzzTable\.cpp|dsp/kqsp_level_tables\.cpp)$'
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev "$generated")
if [ "${1:-}" = --check ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
