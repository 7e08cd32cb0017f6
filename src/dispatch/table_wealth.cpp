/*
 * Scans the seats with 0 meaning nothing found yet: 0, 8, 4, 16 gives 4.
 */
#include "dispatch/table_wealth.h"

#include "client/client.h"
#include "connection/roster_state.h"

int32_t TableWealth(const Client& c) {
    int32_t result = 0;
    for (int32_t w : c.roster.SeatWealth) {
        if (w <= 0) continue;
        if (result == 0 || w < result) result = w;
    }
    return result;
}
