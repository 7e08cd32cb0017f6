#pragma once
// The break between hands (command 16): the continue question, the next dealer, a player's
// quit and the gold check.

struct Client;

// Command 16.
void HandleContinue(Client& c);
