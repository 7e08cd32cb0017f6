# Sourced by the scripts that start the client against the practice server.

# start_practice_server BIN LOG [ARGS...]: starts BIN/practice-server with ARGS, logging to LOG,
# sets $server to its process and $port to the port it listens on; fails when it does not start.
start_practice_server() {
    "$1/practice-server" "${@:3}" >"$2" 2>&1 &
    server=$!
    port=""
    for _ in $(seq 50); do
        port=$(awk '/^listening/{print $2; exit}' "$2")
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "the practice server did not start" >&2; return 1; }
}

# practice_line ACCOUNT PORT [PROPS]: the lobby's command line for the practice table; PROPS 1
# switches the props plug-in on (the server needs --props for it too).
practice_line() {
    printf '%s' "$1\$practice\$127.0.0.1\$$2\$练习桌\$0\$\$0\$\$\$1\$Practice Lobby\$岱澜麻将 练习\$${3:-0}\$0\$"
}
