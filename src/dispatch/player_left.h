#pragma once
// A named player left the table (command 21).

struct Client;

// Command 21.
void HandlePlayerLeft(Client& c);
