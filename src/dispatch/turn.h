#pragma once
// A seat's turn and, for the own seat, the actions offered (command 6).

struct Client;

// Command 6.
void HandleTurn(Client& c);
