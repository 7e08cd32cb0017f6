#pragma once
// The hand's special tiles (command 14).

struct Client;

// Command 14.
void HandleSpecialTile(Client& c);
