#pragma once
// The program's exit status: 0 for the ends a player or the lobby brings about, and one status
// of its own for each kind of failure, so that whoever started the client can tell them apart.
// The README lists them; the numbers stay as they are.

enum class ExitStatus : int {
    // The player quit or left, the window was closed, a watched table ended, the lobby window
    // went away.
    Normal = 0,
    // A run-time error: at start-up (among them a command line that cannot be read) or in a
    // procedure of the table.
    RuntimeError = 1,
    // Started without the lobby's command line.
    NoCommandLine = 2,
    // Another copy of the client runs.
    AlreadyRunning = 3,
    // The server refused the log-in.
    LoginRefused = 4,
    // The server refused the reconnect request.
    ReconnectRefused = 5,
    // Sixteen reconnect attempts won no connection back.
    ReconnectFailed = 6,
    // The server sent more than the receive ring holds.
    ReceiveRingOverflow = 7,
    // The proxy sent more than its ring holds during the handshake.
    ProxyRingOverflow = 8,
    // The runtime folder cannot hold the window registry or the single-instance lock, or the
    // window cannot be registered there at start (too few descriptors, for one).
    RuntimeFolderUnusable = 9,
};
