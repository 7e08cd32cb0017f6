/*
 * Puts parts of the settlement state back to 0 through four separate functions, so that a caller
 * can reset one part without touching the others.
 */
#include "settlement/clear_settlement.h"

#include "client/client.h"
#include "settlement/state.h"

void ClearSettlement(Client& c) {
    SettleState& s = c.settle;
    for (int side = 0; side < 4; ++side) {
        s.SettlementTable[side][ConcealedGangs] = 0;
        s.HandScore[side] = 0;
    }
}

void ResetSettlementCount(Client& c) {
    c.settle.SettlementCount = 0;
}

void DropWaitingResult(Client& c) {
    c.settle.ScoreAfterAnimation = 0;
}

void ClearMeatBunChoice(Client& c) {
    c.settle.MeatBunChoice = 0;
}
