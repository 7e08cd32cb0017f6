#pragma once
// A notice of the server that closes the table (command 22), and a named player ready (23).

struct Client;

// Command 22.
void HandleServerNotice(Client& c);
// Command 23.
void HandlePlayerReady(Client& c);
