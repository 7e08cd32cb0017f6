#pragma once
// The start of a hand (command 4): the dealer, the dice, the wall and the hand's doubling.

struct Client;

// Command 4.
void HandleHandStart(Client& c);
