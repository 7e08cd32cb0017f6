#pragma once
// Spectator mode: the table procedures as a spectator sees them, and the watched table seated
// from the four player-information messages.
#include <cstdint>

#include "platform/core/checked_array.h"

struct Client;

// The spectator's versions of the deal and draw, the discard and the claim: nothing is sent.
// The tiles are only read.
void SpectatorDrawTiles(Client& c, uint8_t seatBit, int16_t count,
                        const plat::CheckedArray<int16_t, 4>& tiles);
void SpectatorDiscard(Client& c, uint8_t seatBit, int16_t tile, int16_t image);
void SpectatorClaim(Client& c, int16_t action, uint8_t seatBit,
                    const plat::CheckedArray<int16_t, 3>& tiles);
// Seats the watched table from the four kept player-information packets.
void FillSpectatorTable(Client& c);
