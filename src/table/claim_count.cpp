#include "table/claim_count.h"

#include "client/client.h"

void TakeClaimFlaggedCount(Client& c, Packet& claim) {
    claim[kClaimFlaggedAt] = c.table.ClaimFlaggedCount;
    c.table.ClaimFlaggedCount = 0;
}
