#include "table/announced_peng.h"

#include "client/client.h"
#include "connection/flags.h"
#include "platform/ui/controls.h"
#include "table/own_meld_layout.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// The list holds 16 pengs; later ones of a hand are not listed.
void ListPeng(TableState& t, int16_t tile) {
    if (t.PengList.Count < 0 || t.PengList.Count >= 16) return;
    PengRecord& entry = t.PengList.Entry[t.PengList.Count];
    entry.Tile = tile;
    entry.DiscarderSide = t.DiscarderSide;
    ++t.PengList.Count;
}

// Lays meld tile i (slot mc - i) of another seat's peng: face down when it stands nearest the
// discarder, else the face of its own claim tile.
void LayMeldTile(Client& c, const AnnouncedClaim& claim, int mc, int i) {
    TableState& t = c.table;
    const int s = claim.side;
    const SeatRecord& seat = t.custom[s];
    const int k = mc - i;
    const int16_t image = seat.Slot[k].ImageIndex;
    // No pending discard image: the claimed tile has nothing to lay.
    if (image < 0) return;
    const int picture =
        i == t.DiscarderOffset - 1 ? LyingBack(s) : TilePicture(s, claim.tiles[2 - i] & 0xFF);
    SetTilePicture(c, image, picture);
    const TileExtent size = StoredTileSize(c, s);
    const TablePlace at = MeldPlace(s, k + 1, HandOriginOf(seat), size, ScaleOf(c));
    plat::Image& tile = c.main.MJ_Image[image];
    tile.Move(at.left, at.top, size.width, size.height);
    if (s == 1) tile.ZOrder(0);
    if (s == 3) tile.ZOrder(1);
}

// The last concealed tile of another seat stands apart from its row after a peng, keeping its
// picture and size.
void SetLastTileApart(Client& c, int s) {
    TableState& t = c.table;
    const SeatRecord& seat = t.custom[s];
    const int last = seat.FirstConcealed + seat.ConcealedCount - 1;
    plat::Image& tile = c.main.MJ_Image[seat.Slot[last].ImageIndex];
    const float sx = c.win.ScreenScaleX;
    if (s == 2) {
        tile.SetLeft(seat.HandX - t.TileWidth[2] * (static_cast<float>(last) + 1.3f));
        return;
    }
    const plat::Image& before = c.main.MJ_Image[seat.Slot[last - 1].ImageIndex];
    const float drop = 1.3f * t.TileWidth[s] * 0.5f;
    tile.SetLeft(before.Left() - 5 * sx);
    tile.SetTop(s == 1 ? before.Top() + drop : before.Top() - drop);
}

void OtherSeatPeng(Client& c, const AnnouncedClaim& claim) {
    TableState& t = c.table;
    SeatRecord& seat = t.custom[claim.side];
    const int mc = seat.MeldCursor, fc = seat.FirstConcealed, cc = seat.ConcealedCount;
    seat.Slot[mc - 2] = seat.Slot[fc];
    seat.Slot[mc - 1] = seat.Slot[fc + 1];
    seat.Slot[mc].ImageIndex = t.PendingDiscardImage;
    for (int i = 0; i < 3; ++i) {
        seat.Slot[mc - i].SlotState = SlotPeng;
        seat.Slot[mc - i].Code = claim.tiles[2 - i];
    }
    // The concealed tile the meld now covers goes to the end of the row.
    seat.Slot[fc + cc] = seat.Slot[fc + 2];
    seat.ConcealedCount = static_cast<int16_t>(cc - 2);
    seat.FirstConcealed = static_cast<int16_t>(fc + 3);
    ListPeng(t, claim.tiles[2]);
    for (int i = 2; i >= 0; --i)
        LayMeldTile(c, claim, mc, i);
    seat.MeldCursor = static_cast<int16_t>(mc + 3);
    SetLastTileApart(c, claim.side);
}

void OwnPeng(Client& c, const AnnouncedClaim& claim) {
    TableState& t = c.table;
    ListPeng(t, claim.tiles[2]);
    t.JustPenged = On;
    t.JustPengedTile = claim.tiles[0];
    LayoutOwnPeng(c, claim.tiles);
    SeatRecord& own = t.custom[0];
    own.ConcealedCount = static_cast<int16_t>(own.ConcealedCount - 2);
    own.FirstConcealed = static_cast<int16_t>(own.FirstConcealed + 3);
    own.MeldCursor = static_cast<int16_t>(own.MeldCursor + 3);
}

}  // namespace

void ApplyPeng(Client& c, const AnnouncedClaim& claim) {
    if (claim.side == 0) {
        OwnPeng(c, claim);
    } else {
        OtherSeatPeng(c, claim);
    }
}
