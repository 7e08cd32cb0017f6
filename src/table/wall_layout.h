#pragma once
// The wall of a new hand: the 144 tile images sized for their side and laid, hidden, as four
// walls of 18 two-tile stacks in their stacking order.

struct Client;

void LayWall(Client& c);
