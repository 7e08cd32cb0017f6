#!/usr/bin/env bash
# Installs what is missing, builds the client and plays against the bundled practice server,
# started by the lobby stand-in. Type "quit" to end (see the README for the other commands).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" >/dev/null
bin=build/release

export TABLECLIENT_HOME="${TABLECLIENT_HOME:-$PWD/$bin}"
log=$(mktemp)
"$bin/practice-server" >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do
    port=$(awk '/^listening/{print $2; exit}' "$log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "${port:-}" ] || { echo "the practice server did not start" >&2; exit 1; }

account="${PLAYER:-player1}"
line="$account\$practice\$127.0.0.1\$$port\$练习桌\$0\$\$0\$\$\$1\$Practice Lobby\$岱澜麻将 练习\$0\$0\$"
"$bin/lobby-standin" --caption "Practice Lobby" --client "$bin/tableclient" -- "$line"
