#include "restore/table_restore.h"

#include <algorithm>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster.h"
#include "connection/seat_bits.h"
#include "connection/spectating.h"
#include "restore/restore_pools.h"
#include "restore/snapshot_seat.h"
#include "restore/state.h"
#include "restore/wall_break.h"
#include "table/hand_course.h"
#include "table/hand_state.h"
#include "table/sort_hand.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "table/tile_model.h"
#include "table/wall_layout.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

constexpr int kSnapshotSeats = 4;
// The dealer's wind by the index of its seat bit.
constexpr const char* kDealerWinds[4] = {"南", "西", "北", "东"};

// The face-down picture of a standing wall image: its side's lying back by blocks of 34 images,
// the right wall's for the last eight.
int StandingWallPicture(int image) {
    return LyingBack(std::min(image / kWallBlock, 3));
}

// The fourth message of a series: the special tile, the standing wall and the tile shown on its
// end, the discards; then the table follows the hand.
void CompleteRestore(Client& c) {
    const TableState& t = c.table;
    RestoreState& r = c.restore;
    MainForm& m = c.main;

    const int special = TilePicture(4, c.hand.SpecialTile);
    if (special >= 0) {
        m.WQ_Image.SetVisible(true);
        LoadGifResource(c, c.win.TilePictureTable[special], "GIF", m.WQ_Image);
    }

    const int n = r.SnapshotBackCount;
    if (n % 2 != 0) {
        SetWallBack(c, ((t.WallBack + n + 1) % kTileImages + kTileImages) % kTileImages);
    } else {
        SetWallBack(c, ((t.WallBack + n + 141) % kTileImages + kTileImages) % kTileImages);
    }
    const int front = (t.WallFront + r.SnapshotDrawnCount) % kTileImages;
    for (int v = front;; v = (v + 1) % kTileImages) {
        SetTilePicture(c, v, StandingWallPicture(v));
        m.MJ_Image[v].SetVisible(true);
        if (v == t.WallBack) break;
    }
    if (n % 2 != 0) {
        const int after = (t.WallBack + 1) % kTileImages;
        SetTilePicture(c, after, StandingWallPicture(after));
        m.MJ_Image[after].SetVisible(true);
    } else {
        m.MJ_Image[(t.WallBack + kTileImages - 1) % kTileImages].SetVisible(false);
    }

    // A shown tile that was announced lies over the wall end.
    if (IsRealTile(c.hand.WallShownTile)) {
        const int16_t shown = NextRestoreImage(c);
        ShowSpecialTileOnWall(c, shown);
        SetRestoredWallImage(c, shown);
        ++r.RestoreWallCounter;
    }
    RestoreDiscardPools(c);
    SetWallFront(c, front);
    r.TableLive = true;
    ResumeGame(c);

    // The player's own tiles show their faces, in the order of a live hand: the claims look for
    // their pairs side by side. A hand at discard size keeps its last tile, the one drawn, last.
    if (!Spectating(c)) {
        const SeatRecord& own = t.custom[0];
        for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount; ++j) {
            const TileSlot& slot = own.Slot[j];
            if (slot.ImageIndex >= 0) SetTilePicture(c, slot.ImageIndex, TilePicture(4, slot.Code));
        }
        const int16_t count = own.ConcealedCount;
        SortHand(c, 0, count > 0 && (count - 2) % 3 == 0 ? static_cast<int16_t>(count - 1) : count);
    }
}

}  // namespace

void HandleTableReset(Client& c, const MessageRecord& rec, const Packet&) {
    MainForm& m = c.main;
    RestoreState& r = c.restore;
    // The send, chat and start buttons rest until the table is live again.
    HoldBarForRestore(c);
    ResetForComingHand(c);
    const uint8_t dealer = rec.seat & 0xF;
    m.Zhuang.SetCaption(kDealerWinds[BitIndex(dealer) & 3]);
    m.Host.SetVisible(true);
    m.Zhuang.SetVisible(true);
    m.Zhuang.ZOrder(0);
    r.RestoreDealerSeat = dealer;
    AnnounceSpecialTile(c, rec.value[2], rec.value[3]);
    r.RestoreDice[0] = rec.value[0];
    r.RestoreDice[1] = rec.value[1];

    // Each restore is laid out as on a freshly started client.
    r.RestoreWallCounter = 0;
    r.RestoreDiscardCount.fill(0);
    SetRestoredWallImage(c, -1);
    ResetForRestore(c);
    if (Spectating(c)) SetRestoredWallBreak(c, false);
}

bool HandleTableSnapshot(Client& c, const MessageRecord& rec, const Packet& msg) {
    const int side = ViewSide(c, rec.seat & 0xF);
    // A seat byte that names no seat describes nothing on this table.
    if (side < 0) return false;
    {
        RestoreState& r = c.restore;
        if (side == 0) ClearOwnFaceUp(c);
        r.RestoreDiscardCount[side] = rec.param2;
        const int16_t counted = CountSnapshotMessage(c);
        if (counted == 1) {
            r.SnapshotDrawnCount = rec.value[1];
            r.SnapshotBackCount = rec.value[3];
        }
        r.SnapshotDrawnCount = std::max(r.SnapshotDrawnCount, rec.value[1]);
        r.SnapshotBackCount = std::min(r.SnapshotBackCount, rec.value[3]);
        LaySnapshotSeat(c, side, ReadSnapshotTiles(msg));
        if (counted != kSnapshotSeats) return false;
        ResetSeries(c);
        CompleteRestore(c);
        return true;
    }
}
