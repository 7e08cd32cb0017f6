#pragma once
// A claim announced by the server (command 7): the claimer's bubble with the claim word and his
// voice, the win animations of a hu, the meld, and the claimer's row laid again.
#include <array>
#include <cstdint>

struct Client;

// Applies the announced claim `action` (a ClaimAction) of the seat `seatBit` with the three tile
// values of the announcement and its count of flagged tiles (packet byte 17). For another seat
// the bubble, the word and the voice show; for the own seat the meld its request staged is laid.
// While another seat's bubble and the win animations are shown a failing step is skipped; any
// other run-time error restores the lobby window and ends the client. A seat byte that is not a
// seat bit changes nothing.
void ApplyClaim(Client& c, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles,
                int16_t flagged);
