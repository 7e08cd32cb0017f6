#!/usr/bin/env bash
# Makes docs/table.png with the client itself: the headless client on a 1280 x 1024 screen (its
# camera the moving test pattern),
# started by the lobby stand-in against the practice server (a chosen seed, bots at once), asked
# for a picture of its window through the request file in its program folder once a dozen tiles
# have been discarded.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BIN:-build/release}"
out="${1:-$PWD/docs/table.png}"
work=$(mktemp -d)
mkdir -p "$work/home" "$work/runtime" "$(dirname "$out")"
export TABLECLIENT_HOME="$work/home" TABLECLIENT_RUNTIME="$work/runtime"
export TABLECLIENT_HEADLESS=1 TABLECLIENT_SCREEN=1280x1024 TABLECLIENT_SOUND=none
export TABLECLIENT_CAMERA=pattern

trap 'kill ${server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
source tools/practice.sh
start_practice_server "$bin" "$work/server.log" --fast --turn-seconds 3 --seed 12
line=$(practice_line player1 "$port")
coproc LOBBY { "$bin/lobby-standin" --caption "Practice Lobby" --client "$bin/tableclient" -- "$line" >"$work/lobby.log" 2>&1; }
for _ in $(seq 600); do  # a hand in progress
    [ "$(grep -c '^sent 1 2$' "$work/server.log" || true)" -ge 12 ] && break
    sleep 0.1
done
sleep 1  # the client has taken what was sent
echo "window frmMain $work/table.png" >"$work/home/screenshot.request"
for _ in $(seq 50); do
    [ -f "$work/table.png" ] && break
    sleep 0.1
done
echo quit >&"${LOBBY[1]}"
wait "$LOBBY_PID" 2>/dev/null || true
[ -f "$work/table.png" ] || { echo "the client made no picture" >&2; exit 1; }
cp "$work/table.png" "$out"
echo "wrote $out"
