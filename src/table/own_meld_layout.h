#pragma once
// The own melds laid when the server announces an own claim back: the staged meld slots get
// their images moved into the meld row with their meld pictures, and the concealed row closes
// the gap, slots and images together. Runs before the claim's counters change.
#include <array>
#include <cstdint>

struct Client;

// An own peng: the two hand tiles and the discard in slots MeldCursor - 2 .. MeldCursor, the
// face-down one nearest the discarder; the row moved on so that it starts three slots later.
// Leaves tiles[0] reduced to its low byte.
void LayoutOwnPeng(Client& c, std::array<int16_t, 3>& tiles);
