#!/usr/bin/env bash
# Configures the build folder of a preset (release or dev). A folder configured earlier with
# another generator than the preset's is configured afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
cache="build/$preset/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    rm -rf "$cache" "build/$preset/CMakeFiles"
fi
cmake --preset "$preset"
