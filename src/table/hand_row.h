#pragma once
// Where the tiles of a seat's concealed row stand now: the place of slot k in a side's row, and
// the place of a tile just drawn into slot k, set apart from the row. Both use the seat's hand
// origin, the side's present tile width and its count of gangs made of four flagged tiles, which
// shift the row; a restored seat's slots run ahead of their places.
#include <cstdint>

#include "table/places.h"

struct Client;
struct SeatRecord;

// The place in its row of a seat's concealed slot k: the slot's own number, less the slots a
// restored seat's row runs ahead of its places.
int RowPlace(const SeatRecord& seat, int k);
// The row of view side `side`, restored, runs `slots` ahead of its places until the seats are
// reset.
void SetRowSlotsAhead(Client& c, int side, int slots);

// Slot k of the row of view side 0-3. The own row keeps its hand origin's top.
TablePlace HandRowPosition(const Client& c, int side, int k);
// The drawn tile in slot k: half a tile right of its row place for the own seat, 10 pixels
// lower for the left seat, further left for the top seat and higher for the right seat.
TablePlace DrawnTilePosition(const Client& c, int side, int k, DrawnFrom from);

// Lays a tile of another seat's row in slot k: the image moved to its place at the side's tile
// size, showing the side's standing back, the left seat's brought to the front and the right
// seat's sent to the back; the slot takes the image as a concealed tile (its code unchanged).
void LayHiddenTile(Client& c, int side, int k, int16_t image, const TablePlace& at);
