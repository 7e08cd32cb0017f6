#include "table/announced_peng.h"

#include <algorithm>

#include "client/client.h"
#include "connection/flags.h"
#include "platform/ui/controls.h"
#include "table/hand_row.h"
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
    const TablePlace at =
        MeldPlace(s, MeldPlaceOfSlot(seat, s, k), HandOriginOf(seat), size, ScaleOf(c));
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
    // The top row places the tile from its origin; the side columns from the tile before it.
    TablePlace before{};
    if (s != 2) {
        const plat::Image& image = c.main.MJ_Image[seat.Slot[last - 1].ImageIndex];
        before = {image.Left(), image.Top()};
    }
    const TablePlace at =
        PengRowEndPlace(s, RowPlace(seat, last), {tile.Left(), tile.Top()}, before,
                        HandOriginOf(seat), t.TileWidth[s], false, ScaleOf(c));
    tile.Move(at.left, at.top);
}

void OtherSeatPeng(Client& c, const AnnouncedClaim& claim) {
    TableState& t = c.table;
    SeatRecord& seat = t.custom[claim.side];
    const int mc = seat.MeldCursor;
    TakePengSlots(c, claim.side, claim.tiles, t.PendingDiscardImage);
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

void TakePengSlots(Client& c, int side, const std::array<int16_t, 3>& codes, int16_t discardImage) {
    SeatRecord& seat = c.table.custom[side];
    const int m = seat.MeldCursor, f = seat.FirstConcealed, n = seat.ConcealedCount;
    auto read = [&](int j) { return InSlots(j) ? seat.Slot[j] : TileSlot{}; };
    // The slots are read before any is written: the meld's last slot may be the row's first.
    const TileSlot first = n > 0 ? read(f) : TileSlot{};
    const TileSlot second = n > 1 ? read(f + 1) : TileSlot{};
    const TileSlot covered = read(f + 2);
    TileSlot discard = read(m);
    discard.ImageIndex = discardImage;
    const TileSlot meld[3] = {first, second, discard};
    for (int i = 0; i < 3; ++i) {
        if (!InSlots(m - 2 + i)) continue;
        TileSlot& slot = seat.Slot[m - 2 + i];
        slot = meld[i];
        slot.SlotState = SlotPeng;
        slot.Code = codes[static_cast<size_t>(i)];
    }
    if (n > 2 && InSlots(f + n)) seat.Slot[f + n] = covered;
    seat.ConcealedCount = static_cast<int16_t>(std::max(n - 2, 0));
    seat.FirstConcealed = static_cast<int16_t>(f + 3);
}

void ApplyPeng(Client& c, const AnnouncedClaim& claim) {
    if (claim.side == 0) {
        OwnPeng(c, claim);
    } else {
        OtherSeatPeng(c, claim);
    }
}
