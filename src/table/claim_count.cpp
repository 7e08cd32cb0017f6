/*
 * Stamps an outgoing claim with the flagged-tile count and zeroes that count, so that it is not
 * carried into the next claim.
 */
#include "table/claim_count.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/packet.h"
#include "table/state.h"

void TakeClaimFlaggedCount(Client& c, Packet& claim) {
    claim[kClaimFlaggedAt] = c.table.ClaimFlaggedCount;
    c.table.ClaimFlaggedCount = 0;
}

void SendClaimCommand(Client& c, const MessageRecord& claim) {
    Packet p = EncodeMessage(claim);
    TakeClaimFlaggedCount(c, p);
    QueuePacket(c, p);
}
