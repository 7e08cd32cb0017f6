#pragma once
// The gang branches of an announced claim: a gang on a discard, a concealed gang and an added
// gang, for the own seat (laid from what its request staged) and for the other seats (laid tile
// by tile from the announcement), with the hand's gang lists and the draw from the wall's back.
#include "table/announced_claim.h"

struct Client;

void ApplyGang(Client& c, const AnnouncedClaim& claim);
// The settlement counted `counted` gangs in the hand: the gang list holds that many entries, at
// most as many as it has.
void SetGangCount(Client& c, int counted);
