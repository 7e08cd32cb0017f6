#!/usr/bin/env bash
# Installs what is missing, builds what it runs (the client, the practice server, the lobby
# stand-in, the practice plug-in and the generators of the pictures and sounds) and plays against
# the bundled practice server, started by the lobby stand-in. Type "quit" to end (see the README
# for the other commands). The table has props: the practice plug-in runs in the client.
# Arguments go to the practice server, for example --seed 12, --turn-seconds 30 or --chest-seats 0.
# With --watch first, a spectator's client watches a table of four bots instead (the lobby
# stand-in under the lobby's fixed caption, the client with a program folder of its own that
# finds the build's sounds; see watch_practice_table in practice.sh).
# Reads PLAYER (the account, player1 by default), TABLECLIENT_HOME (the client's program folder,
# the build folder by default; another folder is prepared as prepare_program_folder in
# practice.sh does, or refused), TMPDIR (the scratch files) and passes the client's other
# TABLECLIENT_* settings on. The practice server's log stays in the build folder:
# practice-server.log, or practice-server-watch.log with --watch.
set -euo pipefail
# A program folder given relative to where the script was started from.
if [ -n "${TABLECLIENT_HOME:-}" ] && [ "${TABLECLIENT_HOME#/}" = "$TABLECLIENT_HOME" ]; then
    TABLECLIENT_HOME="$PWD/$TABLECLIENT_HOME"
fi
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

source tools/practice.sh
if [ "$watch" = 1 ]; then
    log=$PWD/$bin/practice-server-watch.log
    echo "the practice server's log: $log"
    watch_practice_table "$bin" "$log" "$@"
    exit 0
fi

# The program folder: the ini files and the result history of the table live there. Another
# folder than the build's gets the plug-in, the quick phrases and the sounds beside it.
export TABLECLIENT_HOME="${TABLECLIENT_HOME:-$PWD/$bin}"
prepare_program_folder "$bin" "$TABLECLIENT_HOME" ||
    { echo "play.sh: TABLECLIENT_HOME=$TABLECLIENT_HOME cannot be the client's program folder" >&2; exit 1; }
echo "the client's program folder: $TABLECLIENT_HOME"
log=$PWD/$bin/practice-server.log
echo "the practice server's log: $log"
trap 'kill ${server:-} 2>/dev/null' EXIT
start_practice_server "$bin" "$log" --props "$@"
line=$(practice_line "${PLAYER:-player1}" "$port" 1)
"$bin/lobby-standin" --caption "Practice Lobby" --client "$bin/tableclient" -- "$line"
