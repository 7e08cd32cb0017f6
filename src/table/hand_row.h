#pragma once
// Where the tiles of a seat's melds and concealed row stand now: the place of a meld slot in the
// side's meld row, the place of slot k in a side's row, and the place of a tile just drawn into
// slot k, set apart from the row. The row's use the seat's hand origin, the side's present tile
// width and its count of gangs made of four flagged tiles, which shift the row; a restored seat's
// slots, meld and concealed alike, run ahead of their places.
#include <cstdint>

#include "table/places.h"

struct Client;
struct SeatRecord;
namespace plat {
class Image;
}

// The place of a seat's slot k, meld or concealed: the slot's own number, less the slots a
// restored seat runs ahead of its places.
int RowPlace(const SeatRecord& seat, int k);
// The place n in its side's meld row of the seat's meld tile in slot k: the own seat's two
// places on, another seat's one, so that the melds start past the flower area and the columns set
// aside at the hand origin. The live, the watched and the restored table lay their melds there,
// and a claim after a restore lies next to the restored melds as it would beside them in play.
int MeldPlaceOfSlot(const SeatRecord& seat, int side, int k);
// The slots of view side `side`, restored, run `slots` ahead of their places until the seats are
// reset.
void SetSlotsAhead(Client& c, int side, int slots);

// Slot k of the row of view side 0-3. The own row keeps its hand origin's top.
TablePlace HandRowPosition(const Client& c, int side, int k);
// The drawn tile in slot k: half a tile right of its row place for the own seat, 10 pixels
// lower for the left seat, further left for the top seat and higher for the right seat.
TablePlace DrawnTilePosition(const Client& c, int side, int k, DrawnFrom from);

// Stacks a tile laid over a meld tile of view side `side`. On a side column it goes just over that
// tile, under the tiles that lie over it (the next one down the left column, the one below it on
// the right), so that the column's other tiles keep their strips; over a row its stacking is left
// as it is.
void StackOverMeldTile(int side, plat::Image& tile, const plat::Image& under);

// Lays a tile of another seat's row in slot k: the image moved to its place at the side's tile
// size, showing the side's standing back, the left seat's brought to the front and the right
// seat's sent to the back; the slot takes the image as a concealed tile (its code unchanged).
void LayHiddenTile(Client& c, int side, int k, int16_t image, const TablePlace& at);
