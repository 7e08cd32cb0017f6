#pragma once
// A running table restored from the server's snapshot: the table reset that comes first
// (command 41), then one message per seat (command 40).

struct Client;

// Command 41.
void HandleTableReset(Client& c);
// Command 40.
void HandleTableSnapshot(Client& c);
