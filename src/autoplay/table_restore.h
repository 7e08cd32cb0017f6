#pragma once
// A running table restored from the server's snapshot, one message per seat (command 40).

struct Client;

// Command 40.
void HandleTableSnapshot(Client& c);
