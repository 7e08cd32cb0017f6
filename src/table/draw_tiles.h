#pragma once
// The deal and the draws: tiles from the front of the wall (or, after a gang, one from the back)
// into a seat's concealed row, after the latest discard has been laid in its discarder's pool.

#include <array>
#include <cstdint>

struct Client;

// Gives the seat of `seatBit` n tiles: 4 for a deal, 1 for a draw. For the own seat a deal reads
// the tile codes from the low bytes of values 0-3, a draw from value 3; the other seats' tiles
// are not known and show their backs. A seat byte that is not a seat bit changes nothing. A
// run-time error once the seat's row is being filled restores the lobby window and ends the
// client.
void DrawTiles(Client& c, uint8_t seatBit, uint8_t n, const std::array<int16_t, 4>& values);
// A deal begins: the discard in the middle of the table counts as not taken by a claim.
void BeginDeal(Client& c);
// The next draw comes from the wall's front again.
void DrawNextFromFront(Client& c);
// After a gang the next draw comes from the wall's back.
void DrawNextFromBack(Client& c);
