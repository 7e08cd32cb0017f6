#pragma once
// The peng branch of an announced claim: the peng listed for the hand; another seat's two tiles
// and the claimed discard laid as its meld, the face-down tile nearest the discarder, and its
// last tile set apart; the own meld that the request staged laid by the own layout.
#include <array>
#include <cstdint>

#include "table/announced_claim.h"

struct Client;

void ApplyPeng(Client& c, const AnnouncedClaim& claim);

// The slots of another seat's peng, a player's or a watched one: the first two concealed tiles
// and the claimed discard's image take the next meld's three slots, marked as a peng with the
// claim's codes (tile 0 first); the concealed tile the meld now covers goes to the row's end,
// and the row starts three slots on, two tiles shorter. Only the seat's slots are read and
// written: a meld slot or tile outside them takes nothing.
void TakePengSlots(Client& c, int side, const std::array<int16_t, 3>& codes, int16_t discardImage);
