#pragma once
// A discard announced by the server.

#include <cstdint>

struct Client;

// Records the discard as the pending one and speaks it in the discarder's voice. For another
// seat the last tile of its concealed row turns face up and stands in the middle of the table
// until the next draw lays it in the pool; the own tile already stands there. The third
// argument is not used. A seat byte that is not a seat bit changes nothing.
void ShowDiscard(Client& c, uint8_t seatBit, int16_t code, int16_t pendingImage);
