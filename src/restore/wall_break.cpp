/*
 * Matches the kept dealer bit against the four seat records and turns the matching index and the
 * dice into a wall position.
 */
#include "restore/wall_break.h"

#include "client/client.h"
#include "restore/state.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/wall_layout.h"

namespace {

// A remainder that is never negative, whatever the dice.
int WrapAround(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace

void SetRestoredWallBreak(Client& c, bool markDealer) {
    const TableState& t = c.table;
    const RestoreState& r = c.restore;
    for (int i = 0; i < 4; ++i) {
        if (t.custom[i].SeatBit != r.RestoreDealerSeat) continue;
        if (markDealer) MarkDealer(c, i);
        const int d0 = r.RestoreDice[0], d1 = r.RestoreDice[1];
        // Index 0 with dice 3 and 4: 10 mod 4 is 2, 2 * 17 + 7 is 41, doubled gives image 82.
        SetWallBreak(c, WrapAround((WrapAround(i + 13 - d0, 4) * 17 + d0 + d1) * 2, kTileImages));
        return;
    }
}
