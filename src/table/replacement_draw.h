#pragma once
// The replacement draw after a flower: a tile from the back end of the wall into a seat's
// concealed row, the row laid again, and the back end moved on.
#include <cstdint>

struct Client;

// Puts the tile at the back end of the wall into the next concealed slot of view side 0-3: face
// up for the own seat (its code `tile`), which is sorted again, a standing back for the others;
// the side's row is laid again and a flower bubble stays over it. The back end then takes the
// lower tile of its stack, or the upper tile of the stack before, and when it meets the front
// the pointer that would name a tile the other end took moves onto the other.
void DrawReplacementTile(Client& c, int side, int16_t tile);
// Lays the concealed row of view side 0-3 in its places at the hand size, the tile drawn last set
// apart when the side drew last; any other side only sets the hand sizes.
void LayoutHandAfterDraw(Client& c, int side);
