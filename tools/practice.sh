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

