#pragma once
// The end of a hand: each seat's coin result (command 9).

struct Client;

// Command 9.
void HandleHandEnd(Client& c);
