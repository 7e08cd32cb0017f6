#!/usr/bin/env bash
# Installs what is missing, builds the optimised and the sanitizer builds, and runs every test in
# both; the sanitizer run comes last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$jobs"
ctest --preset release -j"$jobs"
ctest --preset dev -j"$jobs"
