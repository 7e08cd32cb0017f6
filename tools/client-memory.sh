#!/usr/bin/env bash
# Runs the real client headless through 30 hands at the practice server (bots at once, turns of
# two seconds, the client played by its own countdown move) and prints its resident memory after
# each hand and the growth from the first to the last: it must not grow. Not part of the test
# command: it takes about a minute a hand. Usage: bash tools/client-memory.sh [HANDS] (after a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BIN:-build/release}"
hands="${1:-30}"
work=$(mktemp -d)
mkdir -p "$work/home" "$work/runtime"
export TABLECLIENT_HOME="$work/home" TABLECLIENT_RUNTIME="$work/runtime"
export TABLECLIENT_HEADLESS=1 TABLECLIENT_SOUND=none TABLECLIENT_CAMERA=pattern

trap 'kill ${server:-} ${LOBBY_PID:-} 2>/dev/null || true; rm -rf "$work"' EXIT
source tools/practice.sh
start_practice_server "$bin" "$work/server.log" --fast --turn-seconds 2 --seed 12
line=$(practice_line player1 "$port")
coproc LOBBY { "$bin/lobby-standin" --caption "Practice Lobby" --client "$bin/tableclient" -- "$line" >"$work/lobby.log" 2>&1; }

# wait_for_hand N: waits until hand N has ended (at most 5 minutes a hand).
wait_for_hand() {
    for _ in $(seq 3000); do
        grep -q "^table 1: hand $1 ends" "$work/server.log" && return 0
        if grep -q "client exited" "$work/lobby.log"; then
            echo "the client ended during hand $1" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "hand $1 did not end" >&2
    return 1
}

# descendant PID NAME: the first process named NAME below PID.
descendant() {
    local kid
    for kid in $(pgrep -P "$1" || true); do
        if [ "$(cat "/proc/$kid/comm" 2>/dev/null)" = "$2" ]; then
            echo "$kid"
            return 0
        fi
        descendant "$kid" "$2" && return 0
    done
    return 1
}

# resident_kb: the client's resident memory in kB.
resident_kb() {
    local client
    client=$(descendant "$LOBBY_PID" tableclient) || { echo "no client running" >&2; return 1; }
    awk '/^VmRSS/{print $2}' "/proc/$client/status"
}

wait_for_hand 1
first=$(resident_kb)
echo "resident memory after hand 1: $first kB"
last=$first
for hand in $(seq 2 "$hands"); do
    wait_for_hand "$hand"
    last=$(resident_kb)
    echo "resident memory after hand $hand: $last kB"
done
echo "growth: $((last - first)) kB"
echo quit >&"${LOBBY[1]}"
wait "$LOBBY_PID" 2>/dev/null || true
