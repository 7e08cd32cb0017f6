#pragma once
// Making the game connection, directly or through the proxy: at start-up, when the lobby asks
// for the table again, and for each attempt to win back a lost connection.
struct Client;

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
