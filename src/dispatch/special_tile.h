#pragma once
// The hand's special tiles (command 14) and the table reset before a snapshot of a running
// table (command 41).

struct Client;

// Command 14.
void HandleSpecialTile(Client& c);
// Command 41.
void HandleTableReset(Client& c);
