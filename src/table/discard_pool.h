#pragma once
// The discard pools: a discard laid in its discarder's pool, for the live table, the restore of
// a running table and a watched one alike.
#include <cstdint>

#include "platform/ui/controls.h"
#include "table/places.h"

struct Client;
struct TableState;

// Lays a discard's tile image in the next place of a side's pool at the pool size, and moves the
// place on: the own and the right pool's tiles under the tiles round them, the left and the top
// pool's over. The place is kept as the latest discard's (LastPileLeft, LastPileTop), where a
// claim that takes the tile back sets the pool's next place again. The right pool lists its
// tiles (24 places) for their layers. A discard with no image to show (-1) keeps the pool's place
// and count all the same.
void LayInPool(Client& c, int side, int16_t image);
// The latest discard, claimed, leaves its pool: the discarder's next discard goes where it lay,
// and the right pool's list gives up its last entry when that entry is the claimed tile. A
// discarder that is no side changes nothing.
void TakeFromPool(Client& c);
// Brings the right seat's pool into its layers after a tile was added to its list
// (Side3PileImages, Side3PileCount): each newer tile and row lies over the ones before it.
void LayerRightPool(const TableState& t, plat::ControlArray<plat::Image>& tiles);
