#pragma once
// Leaving the table.

struct Client;

// Tells the server and stops the table's live parts.
void LeaveTable(Client& c);
// Resets every per-table record and window, closes the socket and minimises the window.
void ResetSession(Client& c);
