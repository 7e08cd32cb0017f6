/*
 * Collects the other seats' concealed tiles over several calls, then shows the whole table.
 * RevealSeatTiles writes each code into RevealedTiles and into the seat's slot and counts
 * ConcealedCount down, so for sides 1 to 3 that field comes to hold the tiles still unknown, and
 * the rows are shown once it is 0 for all three. By then the length of such a row comes from
 * RevealedCount, while the own seat's count is left alone and still gives the length of its row.
 */
#include "table/reveal_tiles.h"

#include "client/client.h"
#include "platform/ui/controls.h"
#include "table/hand_row.h"
#include "table/sort_hand.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/anigif/frame_strip.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// Tiles of a side made known so far; at most 14 are counted.
constexpr int kCountedReveals = 14;

// The codes are filled in from place 0 without gaps, so the index of the first zero is the count.
int RevealedCount(const TableState& t, int side) {
    for (int p = 0; p < kCountedReveals; ++p)
        if (t.RevealedTiles[side][p] == 0) return p;
    return kCountedReveals;
}

void ShowOwnRow(Client& c, OwnRowReveal how) {
    const SeatRecord& own = c.table.custom[0];
    const int first = own.FirstConcealed;
    if (how == OwnRowReveal::Flat) {
        for (int j = first; j < first + own.ConcealedCount; ++j)
            SetTilePicture(c, own.Slot[j].ImageIndex, TilePicture(0, own.Slot[j].Code));
        return;
    }
    SortHand(c, 0, own.ConcealedCount);
    for (int j = first; j < first + own.ConcealedCount; ++j) {
        plat::Image& tile = c.main.MJ_Image[own.Slot[j].ImageIndex];
        tile.SetWidth(c.table.TileWidth[0]);
        tile.SetHeight(c.table.TileHeight[0]);
    }
}

// The discard a winner took stands after the last tile of its row.
void ShowWinningDiscard(Client& c, int s, int k) {
    TableState& t = c.table;
    const int16_t discard = t.PendingDiscardImage;
    if (discard < 0) return;
    const SeatRecord& seat = t.custom[s];
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    const int16_t w = t.TileWidth[s], h = t.TileHeight[s];
    SetTilePicture(c, discard, TilePicture(s, t.PendingDiscard));
    plat::Image& tile = c.main.MJ_Image[discard];
    if (s == 2) {
        const TablePlace at = HandRowPlace(2, RowPlace(seat, seat.FirstConcealed + k),
                                           HandOriginOf(seat), w, 0, ScaleOf(c));
        tile.Move(at.left - 5 * sx, at.top, w, h);
        return;
    }
    // The discard is placed from the row's last tile, so the row must be sorted first and k must
    // be at least 1. With h = 35 at scale 1 it stands 35 - 13 = 22 pixels beyond that tile.
    const plat::Image& last = c.main.MJ_Image[seat.Slot[seat.FirstConcealed + k - 1].ImageIndex];
    if (s == 1) {
        tile.Move(last.Left() - 5 * sx, last.Top() + h - 13 * sy, w, h);
        tile.ZOrder(0);
    } else {
        tile.Move(last.Left() - 5 * sx, last.Top() - h + 13 * sy, w, h);
        tile.ZOrder(1);
    }
}

void ShowOtherRow(Client& c, int s) {
    TableState& t = c.table;
    const SeatRecord& seat = t.custom[s];
    const int k = RevealedCount(t, s);
    StoreTileSizes(c, TileSize::Reveal);
    const bool winner = s == t.WinnerSide;
    // The row holds the winning tile when it is at discard size.
    const bool drawnWin = (k - t.FlaggedTilesUsed[s] - 2) % 3 == 0;
    const int first = seat.FirstConcealed;
    // With no flagged tiles used, k = 14 gives 12 % 3 = 0, a win on the drawn tile, and k = 13
    // gives 2, a win on a discard. The drawn tile is left out of the sort so that it stays last,
    // and therefore gets its picture here.
    if (winner && drawnWin) {
        const TileSlot& last = seat.Slot[first + k - 1];
        SetTilePicture(c, last.ImageIndex, TilePicture(s, last.Code));
        SortHand(c, s, static_cast<int16_t>(k - 1));
    } else {
        SortHand(c, s, static_cast<int16_t>(k));
    }
    for (int j = first; j < first + k; ++j) {
        plat::Image& tile = c.main.MJ_Image[seat.Slot[j].ImageIndex];
        tile.Move(tile.Left(), tile.Top(), t.TileWidth[s], t.TileHeight[s]);
    }
    if (winner && !drawnWin) ShowWinningDiscard(c, s, k);
}

}  // namespace

void RevealSeatTiles(Client& c, uint8_t seatBit, const std::array<int16_t, 4>& values,
                     OwnRowReveal own) {
    const int side = ViewSide(c, seatBit);
    if (side < 0) return;
    TableState& t = c.table;
    StoreTileSizes(c, TileSize::Reveal);
    if (side == 0) return;
    SeatRecord& seat = t.custom[side];
    int k = RevealedCount(t, side);
    // Stops early when no tile is left unknown: a row of 13 takes 4, 4, 4 and 1, and the last call
    // uses only values[3].
    for (int i = 0; i < 4 && seat.ConcealedCount > 0; ++i) {
        const int16_t code = static_cast<int16_t>(values[3 - i] & 255);
        t.RevealedTiles[side][k] = code;
        seat.Slot[seat.FirstConcealed + k].Code = code;
        --seat.ConcealedCount;
        ++k;
    }
    for (int s = 1; s <= 3; ++s)
        if (t.custom[s].ConcealedCount != 0) return;
    ShowOwnRow(c, own);
    for (int s = 1; s <= 3; ++s)
        ShowOtherRow(c, s);
}
