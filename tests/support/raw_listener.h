#pragma once
// A bare listening socket on 127.0.0.1 that the loop knows nothing of: for peers that accept
// late or never, which the scripted server cannot play.
namespace test {

// Opens a listener on a free port of 127.0.0.1 with the given backlog; -1 on failure.
int ListenOnLoopback(int backlog, int& port);
// Opens a connection to 127.0.0.1:port that nobody accepts; -1 on failure.
int ConnectToLoopback(int port);

}  // namespace test
