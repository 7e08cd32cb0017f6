#pragma once
// The number of flagged tiles a claim uses, which the next outgoing claim carries.
#include "connection/packet_format.h"

struct Client;

// Writes ClaimFlaggedCount into the claim packet and sets it back to 0.
void TakeClaimFlaggedCount(Client& c, Packet& claim);
// Encodes a claim (command 7), writes the count of flagged tiles into it and queues it: every
// claim the client sends goes this way.
void SendClaimCommand(Client& c, const MessageRecord& claim);
