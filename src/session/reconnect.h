#pragma once
// Winning back a lost connection.
struct Client;

// Loads the reconnect window hidden; its timers make the attempts.
void LoadReconnectWindow(Client& c);
// One attempt: turns the log-in packet into the reconnect request (command 28 with the echo
// token and the reconnect number) and connects again, directly or through the proxy.
void ReconnectServer(Client& c);
