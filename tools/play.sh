#!/usr/bin/env bash
# Installs what is missing, builds the client and plays against the bundled practice server,
# started by the lobby stand-in. Type "quit" to end (see the README for the other commands).
# The table has props: the practice plug-in, built into the build folder, runs in the client.
# Arguments go to the practice server, for example --seed 12, --fast or --chest-seats 0.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" >/dev/null
bin=build/release

export TABLECLIENT_HOME="${TABLECLIENT_HOME:-$PWD/$bin}"
log=$(mktemp)
trap 'kill ${server:-} 2>/dev/null; rm -f "$log"' EXIT
source tools/practice.sh
start_practice_server "$bin" "$log" --props "$@"
line=$(practice_line "${PLAYER:-player1}" "$port" 1)
"$bin/lobby-standin" --caption "Practice Lobby" --client "$bin/tableclient" -- "$line"
