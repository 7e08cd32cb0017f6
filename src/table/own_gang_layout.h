#pragma once
// The own gangs laid when the server announces them back: the staged meld moves into the meld
// row, the fourth tile lies on the middle meld tile, and the concealed row closes the gap. They
// run before the claim's counters change and leave PendingDiscardImage on the fourth tile.
#include <array>
#include <cstdint>

struct Client;

// A gang on a discard: the three hand tiles keep their size, the discard lies on top.
void LayoutOwnExposedGang(Client& c, int16_t slot, const std::array<int16_t, 3>& tiles);
// A concealed gang: three face-down meld tiles, the fourth hand tile face up on top.
void LayoutOwnConcealedGang(Client& c, int16_t slot, const std::array<int16_t, 3>& tiles);
// An added gang: the staged fourth tile becomes the pending tile; the row closes over its slot.
void LayoutOwnAddedGang(Client& c, int16_t slot);
