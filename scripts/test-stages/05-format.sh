#!/usr/bin/env bash
# Every C++ file is formatted by the repository's .clang-format (clang-format 14, Debian 12's);
# scripts/format.sh formats the tree.
set -euo pipefail
bash "$(dirname "$0")/../format.sh" --check
