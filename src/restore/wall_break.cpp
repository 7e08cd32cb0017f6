#include "restore/wall_break.h"

#include "client/client.h"
#include "connection/flags.h"
#include "restore/state.h"
#include "table/state.h"

namespace {

// A remainder that is never negative, whatever the dice.
int WrapAround(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace

void SetRestoredWallBreak(Client& c, bool markDealer) {
    TableState& t = c.table;
    const RestoreState& r = c.restore;
    for (int i = 0; i < 4; ++i) {
        if (t.custom[i].SeatBit != r.RestoreDealerSeat) continue;
        if (markDealer) t.custom[i].DealerFlag = On;
        const int d0 = r.RestoreDice[0], d1 = r.RestoreDice[1];
        t.WallFront = static_cast<int16_t>(
            WrapAround((WrapAround(i + 13 - d0, 4) * 17 + d0 + d1) * 2, kTileImages));
        t.WallBack = static_cast<int16_t>((t.WallFront + kTileImages - 2) % kTileImages);
        return;
    }
}
