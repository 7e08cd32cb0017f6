#pragma once
// Winning back a lost connection.

struct Client;

// Loads the reconnect window hidden; its timers make the attempts.
void LoadReconnectWindow(Client& c);
