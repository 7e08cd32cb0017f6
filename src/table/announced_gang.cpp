#include "table/announced_gang.h"

#include <algorithm>

#include "client/client.h"
#include "connection/flags.h"
#include "platform/ui/controls.h"
#include "table/hand_row.h"
#include "table/own_gang_layout.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/anigif/frame_strip.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// The per-hand lists hold 16 entries; later gangs of a hand are not listed.
constexpr int kListEntries = 16;

struct Gang {
    Client& c;
    const AnnouncedClaim& claim;
    TableState& t;
    SeatRecord& seat;
    int s;
    // Packet byte 17, the flagged tiles among the gang's, held to 0-4.
    int b;
    float sx, sy;

    plat::Image& ImageOf(int slot) { return c.main.MJ_Image[seat.Slot[slot].ImageIndex]; }
    int16_t W() const { return t.TileWidth[s]; }
    int16_t H() const { return t.TileHeight[s]; }
    int Face() const { return TilePicture(s, claim.tiles[0] & 0xFF); }
    int Back() const { return LyingBack(s); }
    int Last() const { return seat.FirstConcealed + seat.ConcealedCount - 1; }

    void ListGang(int16_t kind, bool withDiscarder, int16_t discarder) {
        GangListRecord& list = t.GangList;
        if (list.Count < 0 || list.Count >= kListEntries) return;
        GangRecord& entry = list.Entry[list.Count];
        if (withDiscarder) entry.DiscarderSide = discarder;
        entry.Kind[s] = kind;
        entry.Tile = claim.tiles[2];
        ++list.Count;
    }

    // The place of meld slot k in another seat's meld row.
    TablePlace Meld(int k) const {
        return MeldPlace(s, MeldPlaceOfSlot(seat, s, k), HandOriginOf(seat), {W(), H()}, {sx, sy});
    }
    // Lays a tile of another seat at the place of meld slot k, by the seat's side.
    void PlaceMeldTile(plat::Image& tile, int k) {
        const TablePlace at = Meld(k);
        tile.Move(at.left, at.top, W(), H());
        if (s == 1) tile.ZOrder(0);
        if (s == 3) tile.ZOrder(1);
    }

    // Lays the added tile of slot `slot` over the peng it joins, showing the picture of the
    // peng's middle tile; it stays where it is when the seat has no such peng laid.
    void LayOverPeng(int slot) {
        PengSlots peng;
        TablePlace at{};
        if (!AddedTilePlace(c, s, claim.tiles[2], peng, at) ||
            seat.Slot[peng.first + 1].ImageIndex < 0)
            return;
        plat::Image& added = ImageOf(slot);
        added.Move(at.left, at.top);
        StackOverMeldTile(s, added, ImageOf(peng.under));
        added.SetPicture(ImageOf(peng.first + 1).GetPicture());
    }

    void ExposedOrConcealed();
    void OtherSeatMeld();
    void FullFlaggedRow();
    void Added();
};

void Gang::ExposedOrConcealed() {
    const bool concealed = claim.action == ClaimConcealedGang;
    t.DrawFromFront = 0;
    t.DiscardTaken = -1;
    if (claim.flagged == 4) ++t.FullFlaggedGangs[s];
    const int m = seat.MeldCursor, f = seat.FirstConcealed;
    if (s != 0) {
        t.FlaggedTilesUsed[s] = static_cast<int16_t>(t.FlaggedTilesUsed[s] + b);
        // The hand tiles of the meld come from the front of the row.
        for (int k = 0; k < 3 - b; ++k)
            seat.Slot[m - k - b] = seat.Slot[f + k];
        if (concealed) {
            t.PendingDiscardImage = seat.Slot[Last()].ImageIndex;
            if (t.HiddenGangCount < kListEntries) {
                t.HiddenGangImages[t.HiddenGangCount] = t.PendingDiscardImage;
                t.HiddenGangTiles[t.HiddenGangCount] = claim.tiles[0];
                t.HiddenGangSides[t.HiddenGangCount] = static_cast<uint8_t>(s);
                ++t.HiddenGangCount;
            }
        }
        c.main.MJ_Image[t.PendingDiscardImage].ZOrder(0);
        if (b < 4) {
            seat.ConcealedCount = static_cast<int16_t>(seat.ConcealedCount + b - 3);
            seat.FirstConcealed = static_cast<int16_t>(seat.FirstConcealed + 3 - b);
        }
    }
    if (concealed) {
        ListGang(3, false, 0);
    } else {
        ListGang(1, true, t.DiscarderSide);
    }
    for (int k = m - 2; k <= m - b; ++k)
        ImageOf(k).Move(ImageOf(k).Left(), ImageOf(k).Top(), W(), H());

    if (s == 0) {
        t.JustPenged = 0;
        if (concealed) {
            LayoutOwnConcealedGang(c, t.GangOptions[0], claim.tiles);
        } else {
            LayoutOwnExposedGang(c, t.GangOptions[0], claim.tiles);
        }
        if (b <= 3) {
            seat.ConcealedCount = static_cast<int16_t>(seat.ConcealedCount + b - 3 - concealed);
            seat.FirstConcealed = static_cast<int16_t>(seat.FirstConcealed + 3 - b);
            seat.MeldCursor = static_cast<int16_t>(seat.MeldCursor + 3 - b);
        }
        return;
    }
    if (b < 4) {
        OtherSeatMeld();
    } else {
        FullFlaggedRow();
    }
}

// Another seat's gang with hand tiles or the discard to lay: the meld tiles at their meld
// positions, the fourth tile on the middle one, or in a place of its own when all three hand
// tiles were flagged.
void Gang::OtherSeatMeld() {
    const bool concealed = claim.action == ClaimConcealedGang;
    const int m = seat.MeldCursor;
    const int16_t offset = t.DiscarderOffset;
    plat::Image& fourth = c.main.MJ_Image[t.PendingDiscardImage];
    fourth.Move(fourth.Left(), fourth.Top(), W(), H());
    for (int i = 2; i >= b; --i) {
        const int k = m - i;
        PlaceMeldTile(ImageOf(k), k);
        const bool back = concealed || (i == offset - 1 && offset != 2);
        SetTilePicture(c, seat.Slot[k].ImageIndex, back ? Back() : Face());
    }
    if (b == 3) {
        if (s == 2) {
            const TablePlace at = Meld(m - 2);
            fourth.Move(at.left, at.top);
        } else {
            PlaceMeldTile(fourth, m - 2);
        }
    } else {
        // Over the middle meld tile, or over the first when only it came from the hand; the top
        // row's where that tile's meld place is.
        const int under = b == 2 ? m - 2 : m - 1;
        const TablePlace at =
            s == 2 ? Meld(under) : TablePlace{ImageOf(under).Left(), ImageOf(under).Top()};
        const TablePlace over = OverMeldPlace(s, at, HandOriginOf(seat), kFourthTileRise, {sx, sy});
        fourth.Move(over.left, over.top);
        if (s != 2) StackOverMeldTile(s, fourth, ImageOf(under));
    }
    if (concealed) {
        SetTilePicture(c, t.PendingDiscardImage, Face());
        --seat.ConcealedCount;
    } else {
        SetTilePicture(c, t.PendingDiscardImage, offset == 2 ? Back() : Face());
    }
    if (b < 3) {
        seat.MeldCursor = static_cast<int16_t>(m + 3 - b);
    } else if (s != 3) {
        seat.MeldCursor = static_cast<int16_t>(m + 1);
    }
}

// Another seat's gang of four flagged tiles: no tile moves into a meld; the row is set apart.
void Gang::FullFlaggedRow() {
    const int f = seat.FirstConcealed, last = Last();
    if (s == 2) {
        plat::Image& tile = ImageOf(last);
        tile.Move(ImageOf(f).Left() + tile.Width(), seat.HandY);
        return;
    }
    const float dir = s == 1 ? -1.0f : 1.0f;
    if (!IsOn(seat.DealerFlag)) ImageOf(last).SetTop(ImageOf(last).Top() + dir * 10 * sy);
    for (int k = f; k <= last; ++k) {
        plat::Image& tile = ImageOf(k);
        tile.Move(tile.Left() - 5 * sx, tile.Top() + dir * 35 * sx * 0.5f);
    }
}

void Gang::Added() {
    t.DrawFromFront = 0;
    t.DiscardTaken = -1;
    if (s != 0) t.FlaggedTilesUsed[s] = static_cast<int16_t>(t.FlaggedTilesUsed[s] + b);
    const int m = seat.MeldCursor;
    if (b == 0) {
        if (s != 0) {
            seat.Slot[m - 2] = seat.Slot[Last()];
            ImageOf(m - 2).SetVisible(false);
            t.PendingDiscardImage = seat.Slot[m - 2].ImageIndex;
            t.PendingDiscard = claim.tiles[0];
            --seat.ConcealedCount;
        }
        plat::Image& added = ImageOf(m - 2);
        added.ZOrder(0);
        added.Move(added.Left(), added.Top(), W(), H());
    }
    int16_t discarder = 0;
    bool listed = false;
    for (int k = 0; k < t.PengList.Count && k < kListEntries; ++k) {
        if (t.PengList.Entry[k].Tile == claim.tiles[2]) {
            discarder = t.PengList.Entry[k].DiscarderSide;
            listed = true;
            break;
        }
    }
    ListGang(2, listed, discarder);

    if (s == 0) {
        t.JustPenged = 0;
        LayoutOwnAddedGang(c, t.GangOptions[0]);
        --seat.ConcealedCount;
        LayOverPeng(m - 2);
        return;
    }
    if (b != 0) {
        plat::Image& last = ImageOf(Last());
        if (s == 2) {
            last.SetLeft(last.Left() + 10 * sx);
        } else {
            last.SetTop(last.Top() + (s == 1 ? -10 : 10) * sy);
        }
        return;
    }
    LayOverPeng(m - 2);
    ImageOf(m - 2).SetVisible(true);
}

}  // namespace

void ApplyGang(Client& c, const AnnouncedClaim& claim) {
    TableState& t = c.table;
    Gang gang{c,
              claim,
              t,
              t.custom[claim.side],
              claim.side,
              std::clamp<int>(claim.flagged, 0, 4),
              c.win.ScreenScaleX,
              c.win.ScreenScaleY};
    if (claim.action == ClaimAddedGang) {
        gang.Added();
    } else {
        gang.ExposedOrConcealed();
    }
}

void SetGangCount(Client& c, int counted) {
    GangListRecord& gangs = c.table.GangList;
    gangs.Count =
        static_cast<int16_t>(std::min<int>(counted, static_cast<int>(gangs.Entry.size())));
}
