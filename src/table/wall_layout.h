#pragma once
// The wall of a new hand: the 144 tile images sized for their side and laid, hidden, as four
// walls of 18 two-tile stacks in their stacking order.

#include <array>
#include <cstdint>

struct Client;

void LayWall(Client& c);
// The dealer's wall break: where the first normal draw and the first replacement draw come from,
// from the dealer's view side and the four dice of the hand start. Dice outside 1-6 still give a
// position on the wall.
void BreakWall(Client& c, int dealerSide, const std::array<int16_t, 4>& dice);
// The wall front at image `front`, the back two images before it.
void SetWallBreak(Client& c, int front);
// The wall's front (the next normal draw) or back (the next replacement draw) at an image.
void SetWallFront(Client& c, int front);
void SetWallBack(Client& c, int back);
