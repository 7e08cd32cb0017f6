#!/usr/bin/env bash
# Makes a picture of the table window with the client itself: the headless client on a
# 1280 x 1024 screen (its camera the moving test pattern), started by the lobby stand-in against
# the practice server (a chosen seed, bots at once), asked for a picture of its window through the
# request file in its program folder. The picture shows the player's first turn of the first hand
# (the deal done, the flowers laid, the clock running): the table waits a minute for the player
# there, so the moment is the same on a fast machine and a slow one.
# Usage: table-screenshot.sh [PATH] (docs/table.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BIN:-build/release}"
out="${1:-$PWD/docs/table.png}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
work=$(mktemp -d)
mkdir -p "$work/home" "$work/runtime" "$(dirname "$out")"
export TABLECLIENT_HOME="$work/home" TABLECLIENT_RUNTIME="$work/runtime"
export TABLECLIENT_HEADLESS=1 TABLECLIENT_SCREEN=1280x1024 TABLECLIENT_SOUND=none
export TABLECLIENT_CAMERA=pattern
export TABLECLIENT_TRACE="$work/trace.txt"

trap 'kill ${server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
source tools/practice.sh
start_practice_server "$bin" "$work/server.log" --fast --turn-seconds 60 --seed 12
line=$(practice_line player1 "$port")
coproc LOBBY { "$bin/lobby-standin" --caption "Practice Lobby" --client "$bin/tableclient" -- "$line" >"$work/lobby.log" 2>&1; }
# The player's first turn has been sent once the deal is done (command 14) and a turn
# (command 6) follows it; then the table waits for the player. The ready round before the hand
# takes the client's countdown of 15 seconds.
turn_sent() { awk '/^sent 1 14$/{dealt=1} dealt && /^sent 1 6$/{found=1} END{exit !found}' "$work/server.log"; }
for _ in $(seq 900); do
    turn_sent && break
    sleep 0.1
done
turn_sent || { echo "the player's turn did not come" >&2; exit 1; }
# Game packets sent to the client; the bots' chat lines (command 19) may come at any time.
game_sent() { grep -c -E '^sent [0-9]+ ([0-9]|1[0-8]|[2-9][0-9])$' "$work/server.log"; }
sent=$(game_sent)
sleep 3  # the client takes the last packets (one every 100 ms) while the table waits
echo "window frmMain $work/table.png" >"$work/home/screenshot.request.tmp"
mv "$work/home/screenshot.request.tmp" "$work/home/screenshot.request"
for _ in $(seq 50); do
    grep -q "^screenshot " "$work/trace.txt" 2>/dev/null && break
    sleep 0.1
done
echo quit >&"${LOBBY[1]}"
wait "$LOBBY_PID" 2>/dev/null || true
[ -f "$work/table.png" ] || { echo "the client made no picture" >&2; exit 1; }
# The table stood still: no move was sent to the client while the picture was taken.
[ "$(game_sent)" -eq "$sent" ] || { echo "the table moved on" >&2; exit 1; }
cp "$work/table.png" "$out"
echo "wrote $out"
