#!/usr/bin/env bash
# Every check of how src/ is laid out, each from the compiler's own reading of the code; exits
# non-zero when any of them finds a violation:
# - tools/include-cycles.py: no include cycle between units, no include from one folder into
#   another that its table of folder edges does not allow, no private header reached from
#   another folder;
# - tools/record-writers.py: each record of the client object is written only in its own folder
#   (every source compiled once more with the other folders' records const), and the tests' key
#   to the private flags is defined by the tests' support alone.
# The second compiles each source as the build does, from a build folder's compile_commands.json
# (build/release by default, configured first when it has none).
# Usage: tools/layout-check.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/compile_commands.json" ]; then
    if [ "$build" = build/release ]; then
        bash tools/configure.sh release >/dev/null || exit 1
    else
        echo "layout-check: $build/compile_commands.json is missing (configure the build first)"
        exit 1
    fi
fi
status=0
python3 tools/include-cycles.py src || status=1
python3 tools/record-writers.py src --compile-commands "$build/compile_commands.json" || status=1
exit $status
