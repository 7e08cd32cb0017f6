#pragma once
// The gang branches of an announced claim (exposed, concealed and added gangs).
#include "table/announced_claim.h"

struct Client;

// Stand-in: the announced gangs come with their own change; until then a gang announcement
// shows its frame and lays the claimer's row again, and nothing more.
void ApplyGang(Client& c, const AnnouncedClaim& claim);
