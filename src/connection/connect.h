#pragma once
// Making the game connection, directly or through the proxy: at start-up, when the lobby asks
// for the table again, and for each attempt to win back a lost connection.
#include <cstdint>

struct Client;

// How long a reconnect request waits for the server's first packet before its attempt counts as
// failed.
constexpr int32_t ReconnectAnswerLimitMs = 15000;

// How the latest attempt to win back the connection stands.
enum class AttemptOutcome {
    // No game connection stands (it is still being made, the proxy has not handed it over, it
    // failed or was closed), or the server has left the reconnect request unanswered for
    // ReconnectAnswerLimitMs: the next attempt closes it and starts again.
    Failed,
    // The connection stands and its reconnect request is due or awaits the answer.
    Pending,
    // The connection stands and the server has answered (or a log-in went out on it instead).
    Succeeded,
};

// The connection at start-up, for the game stream: directly (the scheduler runs and its connect
// slot waits for the socket), through the proxy (whose handshake sends the log-in), or none for
// another connection mode.
void StartConnection(Client& c);
// A new connection whose first request is a log-in, whatever a reconnect attempt made of the
// log-in packet: the rings start empty on a direct connection.
void ConnectForLogin(Client& c);
// One attempt to win back the connection: the log-in packet becomes the reconnect request
// (command 28 with the echo token and the reconnect number) and the socket connects again. A
// direct connection starts with an empty receive ring.
void ConnectForReconnect(Client& c);
// How the latest attempt stands, as the reconnect window judges it at each of its ticks.
AttemptOutcome LatestAttemptOutcome(Client& c);
