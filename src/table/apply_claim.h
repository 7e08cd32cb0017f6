#pragma once
// A claim announced by the server (command 7): the claimer's bubble with the claim word and his
// voice, the win animations of a hu, the meld, and the claimer's row laid again.
#include <array>
#include <cstdint>

#include "table/announced_claim.h"

struct Client;

// Applies the announced claim `action` (a ClaimAction) of the seat `seatBit` with the three tile
// values of the announcement, its count of flagged tiles (packet byte 17) and, for a hu, the kind
// of hu that gives the voice, the animation and the count of winners of one discard. For another
// seat the bubble, the word and the voice show; for the own seat the meld its request staged is
// laid. While another seat's bubble and the win animations are shown a failing step is skipped;
// any other run-time error restores the lobby window and ends the client. A seat byte that is not
// a seat bit changes nothing.
void ApplyClaim(Client& c, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles,
                int16_t flagged, const AnnouncedHu& hu);
