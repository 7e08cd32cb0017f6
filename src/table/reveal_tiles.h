#pragma once
// The hand-end reveal (command 15): the concealed tiles of the other seats made known message by
// message, and once all of them are known the whole table turned face up.
#include <array>
#include <cstdint>

struct Client;

// How the own row turns face up: a player's keeps its order and size and shows its flat faces; a
// watched seat's is sorted and shows its large faces at the reveal size.
enum class OwnRowReveal { Flat, SortedLarge };

// Takes up to four tiles of the seat `seatBit` from the low bytes of values 3, 2, 1 and 0, in
// that order, one for each of its concealed tiles not yet known. Every call sets the reveal
// sizes. Once no other seat has a tile left unknown, the own row turns face up as `own` says,
// each other row is sorted face up at the reveal size, and the winner's winning tile stands at
// the end of its row: the tile it drew, or the discard it took (none when there is no discard
// image). A seat byte that is not a seat bit changes nothing.
void RevealSeatTiles(Client& c, uint8_t seatBit, const std::array<int16_t, 4>& values,
                     OwnRowReveal own);
