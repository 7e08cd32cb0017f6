#!/usr/bin/env bash
# Installs what is missing, builds what it runs (the client, the practice server, the lobby
# stand-in, the practice plug-in and the generators of the pictures and sounds) and plays against
# the bundled practice server, started by the lobby stand-in. Type "quit" to end (see the README
# for the other commands). The table has props: the practice plug-in runs in the client.
# Arguments go to the practice server, for example --seed 12, --turn-seconds 30 or --chest-seats 0.
# With --watch first, a spectator's client watches a table of four bots instead (the lobby
# stand-in under the lobby's fixed caption, the client with a program folder of its own that
# finds the build's sounds; see watch_practice_table in practice.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
watch=0
if [ "${1:-}" = "--watch" ]; then
    watch=1
    shift
fi
bash tools/install-deps.sh
bin=build/release

build_log=$(mktemp)
echo "building (the first time takes a few minutes)"
bash tools/configure.sh release >"$build_log" 2>&1 || { cat "$build_log" >&2; exit 1; }
# The build's progress as it goes (Ninja's counts, none when all is built); the whole log when it fails.
set +o pipefail
cmake --build --preset release -j"$(nproc)" \
    --target tableclient practice-server lobby-standin practice-plugin sounds 2>&1 |
    tee -a "$build_log" | { grep --line-buffered -E '^\[[0-9]+/[0-9]+\]' || true; }
status=${PIPESTATUS[0]}
set -o pipefail
if [ "$status" -ne 0 ]; then
    cat "$build_log" >&2
    rm -f "$build_log"
    exit 1
fi
rm -f "$build_log"

if [ "$watch" = 1 ]; then
    source tools/practice.sh
    watch_practice_table "$bin" "$@"
    exit 0
fi

# The program folder: the ini files and the result history of the table live there.
export TABLECLIENT_HOME="${TABLECLIENT_HOME:-$PWD/$bin}"
echo "the client's program folder: $TABLECLIENT_HOME"
log=$(mktemp)
trap 'kill ${server:-} 2>/dev/null; rm -f "$log"' EXIT
source tools/practice.sh
start_practice_server "$bin" "$log" --props "$@"
line=$(practice_line "${PLAYER:-player1}" "$port" 1)
"$bin/lobby-standin" --caption "Practice Lobby" --client "$bin/tableclient" -- "$line"
