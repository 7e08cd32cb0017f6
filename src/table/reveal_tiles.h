#pragma once
// The hand-end reveal (command 15): the concealed tiles of the other seats made known message by
// message, and once all of them are known the whole table turned face up.
#include <array>
#include <cstdint>

struct Client;

// Takes up to four tiles of the seat `seatBit` from the low bytes of values 3, 2, 1 and 0, in
// that order, one for each of its concealed tiles not yet known. Every call sets the reveal
// sizes. Once no other seat has a tile left unknown, the own row shows its flat faces (in
// spectator mode it is sorted with its large faces), each other row is sorted face up at the
// reveal size, and the winner's winning tile stands at the end of its row: the tile it drew, or
// the discard it took (none when there is no discard image). A seat byte that is not a seat bit
// changes nothing.
void RevealSeatTiles(Client& c, uint8_t seatBit, const std::array<int16_t, 4>& values);
