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

# prepare_program_folder BIN DIR: makes DIR (made when missing) a program folder for the client
# as the build folder BIN is one: the practice plug-in in DIR/plugin/tools/, the build's chat.ini
# (the quick phrases the bots say and the voice clips speak), each put in place whole when it
# differs, and the build's sounds where the client looks for them, beside DIR (DIR/../common, a
# link made when nothing stands there). Refuses, with the reason on standard error and status 1,
# a DIR beside which something else stands at that name. DIR being BIN needs nothing.
prepare_program_folder() {
    local bin dir sounds beside name made=false
    bin=$(cd "$1" && pwd -P)
    [ -e "$2" ] || made=true
    mkdir -p "$2" || { echo "$2 cannot be made a program folder" >&2; return 1; }
    dir=$(cd "$2" && pwd -P)
    [ "$dir" = "$bin" ] && return 0
    sounds=$(cd "$bin/.." && pwd -P)/common
    beside=$(dirname "$dir")/common
    if [ -e "$beside" ] || [ -L "$beside" ]; then
        if [ "$(cd "$beside" 2>/dev/null && pwd -P)" != "$sounds" ]; then
            echo "$beside is not the build's sounds ($sounds), and the client looks for its" \
                "sounds there: move it away or choose another program folder" >&2
            # A refused folder made here is not left behind.
            $made && rmdir "$dir"
            return 1
        fi
    elif ! ln -s "$sounds" "$beside"; then
        echo "the link to the build's sounds cannot be made at $beside" >&2
        $made && rmdir "$dir"
        return 1
    fi
    mkdir -p "$dir/plugin/tools" || return 1
    for name in plugin/tools/Trovel.so chat.ini; do
        if ! cmp -s "$bin/$name" "$dir/$name"; then
            # A copy beside it takes its place: a client still running keeps the file it has.
            cp "$bin/$name" "$dir/$name.new.$$" && mv -f "$dir/$name.new.$$" "$dir/$name" ||
                { echo "$dir/$name cannot be written" >&2; return 1; }
        fi
    done
}

# watch_practice_table BIN LOG [ARGS...]: a spectator's client watches a table of four bots at a
# practice server started with ARGS and logging to LOG, as `play.sh --watch` shows it: the lobby
# stand-in, under the lobby's fixed caption, starts the client with a program folder of its own in
# a scratch folder, prepared as prepare_program_folder does, so that the client finds the sounds
# where a player's client does (../common beside its program folder) and the bots' quick phrases.
# The spectator watches the bot of the second seat. Returns when the stand-in ends ("quit"); the
# server and the scratch folder go with the shell, the log stays.
watch_practice_table() {
    local bin=$1 log=$2
    shift 2
    work=$(mktemp -d)
    mkdir -p "$work/runtime"
    prepare_program_folder "$bin" "$work/home"
    export TABLECLIENT_HOME="$work/home" TABLECLIENT_RUNTIME="$work/runtime"
    trap 'kill ${server:-} 2>/dev/null; rm -rf "$work"' EXIT
    start_practice_server "$bin" "$log" "$@"
    # The spectator's line: account, ticket, server, port, table, then the watched player's
    # number.
    local line="watcher\$watch\$127.0.0.1\$$port\$练习桌\$2"
    "$bin/lobby-standin" --caption "沃丘山庄" --client "$bin/tableclient" -- "$line"
}
