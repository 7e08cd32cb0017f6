#pragma once
// The peng branch of an announced claim: the peng listed for the hand; another seat's two tiles
// and the claimed discard laid as its meld, the face-down tile nearest the discarder, and its
// last tile set apart; the own meld that the request staged laid by the own layout.
#include "table/announced_claim.h"

struct Client;

void ApplyPeng(Client& c, const AnnouncedClaim& claim);
