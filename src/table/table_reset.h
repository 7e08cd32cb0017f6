#pragma once
// Resetting the tile state, the table view and the seat records.

struct Client;

void ResetHand(Client& c);
void ClearTable(Client& c);
void ResetSeats(Client& c);
