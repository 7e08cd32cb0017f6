# Sourced by the scripts that start the client against the practice server.

# start_practice_server BIN LOG [ARGS...]: starts BIN/practice-server with ARGS, logging to LOG,
# sets $server to its process and $port to the port it listens on; fails when it does not start.
# The server's video relay takes a free port (unless ARGS say otherwise), which is handed to the
# client in TABLECLIENT_VIDEO_PORT; a server without a relay (--no-video, or a port that another
# program holds) hands over 0, no relay, so that its clients do not log in to another server's.
start_practice_server() {
    "$1/practice-server" --video-port 0 "${@:3}" >"$2" 2>&1 &
    server=$!
    port=""
    for _ in $(seq 50); do
        port=$(awk '/^listening/{print $2; exit}' "$2")
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "the practice server did not start" >&2; return 1; }
    # The relay's line follows the game's at once: "video listening PORT" or "video error ..."
    # (none with --no-video).
    local video=""
    for _ in $(seq 5); do
        video=$(awk '/^video listening /{print $3; exit} /^video error/{print 0; exit}' "$2")
        [ -n "$video" ] && break
        sleep 0.1
    done
    export TABLECLIENT_VIDEO_PORT="${video:-0}"
}

# practice_line ACCOUNT PORT [PROPS]: the lobby's command line for the practice table; PROPS 1
# switches the props plug-in on (the server needs --props for it too).
practice_line() {
    printf '%s' "$1\$practice\$127.0.0.1\$$2\$练习桌\$0\$\$0\$\$\$1\$Practice Lobby\$岱澜麻将 练习\$${3:-0}\$0\$"
}

# watch_practice_table BIN [ARGS...]: a spectator's client watches a table of four bots at a
# practice server started with ARGS, as `play.sh --watch` shows it: the lobby stand-in, under the
# lobby's fixed caption, starts the client with a program folder of its own in a scratch folder,
# beside a link to the build's sounds, so that the client finds them where a player's client
# does (../common beside its program folder). The spectator watches the bot of the second seat.
# Returns when the stand-in ends ("quit"); the server and the scratch folder go with the shell.
watch_practice_table() {
    local bin=$1
    shift
    work=$(mktemp -d)
    mkdir -p "$work/home" "$work/runtime"
    ln -s "$(cd "$bin/.." && pwd)/common" "$work/common"
    export TABLECLIENT_HOME="$work/home" TABLECLIENT_RUNTIME="$work/runtime"
    trap 'kill ${server:-} 2>/dev/null; rm -rf "$work"' EXIT
    start_practice_server "$bin" "$work/server.log" "$@"
    # The spectator's line: account, ticket, server, port, table, then the watched player's
    # number.
    local line="watcher\$watch\$127.0.0.1\$$port\$练习桌\$2"
    "$bin/lobby-standin" --caption "沃丘山庄" --client "$bin/tableclient" -- "$line"
}
