#pragma once
// The settlement of a hand: the result board with each side's coin results, the players' figures
// and the hand history brought up to date, the continue prompt and the ready countdown, and the
// board stored in the result history.

struct Client;

// Builds and shows the result board of the hand just settled (or leaves the showing to the
// scheduler while the win animation plays) and arms the next hand.
void ShowSettlement(Client& c);
