#include "table/draw_tiles.h"

#include <algorithm>

#include "client/client.h"
#include "connection/lobby_link.h"
#include "connection/waits.h"
#include "platform/core/convert.h"
#include "table/discard_pool.h"
#include "table/hand_row.h"
#include "table/hand_state.h"
#include "table/sort_hand.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

plat::Image& Tile(Client& c, int image) {
    return c.main.MJ_Image[image];
}

// The discard standing in the middle of the table goes to its discarder's pool, unless a claim
// took it. An own discard goes only when the right-hand neighbour draws next.
void LayPendingDiscard(Client& c, uint8_t seatBit, uint8_t n) {
    TableState& t = c.table;
    if (!(t.DiscardTaken == 0 && t.PendingDiscardImage > -1 && t.PendingDiscard > 0)) return;
    if (n == 1) SleepSeconds(c, 0.4f);
    const int d = t.DiscarderSide;
    if (d > 3 || (d == 0 && seatBit != t.custom[3].SeatBit)) return;
    StoreTileSize(c, TileSize::Wall, d);
    LayInPool(c, d, t.PendingDiscardImage);
    t.DiscardBlinkCount = 3;
}

// The own seat: a deal lays four known tiles face up; a draw lays one, set apart from the row.
void DrawOwn(Client& c, int k, uint8_t n, const std::array<int16_t, 4>& values) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    const int16_t w = t.TileWidth[0], h = t.TileHeight[0];
    const int16_t special = c.hand.SpecialTile;

    if (n != 1) {
        for (int i = 0; i < 4; ++i) {
            const int16_t code = values[i] & 255;
            own.Slot[k] = TileSlot{SlotConcealed, code, t.WallFront};
            SetTilePicture(c, t.WallFront, TilePicture(4, code));
            plat::Image& tile = Tile(c, t.WallFront);
            tile.ZOrder(0);
            // The deal lays the row as it stands before any gang of flagged tiles.
            const TablePlace at =
                HandRowPlace(0, RowPlace(own, k), HandOriginOf(own), w, 0, ScaleOf(c));
            tile.Move(at.left, at.top, w, h);
            StepWallFront(t);
            ++k;
        }
        return;
    }

    // While the special tile is known the row closes up again before the new tile comes.
    if (special > 0) {
        for (int j = own.FirstConcealed; j <= own.FirstConcealed + own.ConcealedCount - 2; ++j) {
            const TablePlace at = HandRowPosition(c, 0, j);
            Tile(c, own.Slot[j].ImageIndex).Move(at.left, at.top);
        }
        if (t.DrawFromFront == 0) SortHand(c, 0, static_cast<int16_t>(own.ConcealedCount - 1));
    }
    const int16_t code = values[3] & 255;
    own.Slot[k].Code = code;
    own.Slot[k].SlotState = SlotConcealed;
    const int picture = TilePicture(4, code);
    if (t.DrawFromFront != 0) {
        BeforeFrontDraw(t);
        own.Slot[k].ImageIndex = t.WallFront;
        SetTilePicture(c, t.WallFront, picture);
        plat::Image& tile = Tile(c, t.WallFront);
        const TablePlace at = HandRowPosition(c, 0, k);
        tile.Move(at.left, at.top, w, h);
        if ((own.ConcealedCount - 2) % 3 == 0) tile.SetLeft(tile.Left() + w / 2.0f);
        AfterFrontDraw(t);
    } else {
        BeforeBackDraw(t);
        own.Slot[k].ImageIndex = t.WallBack;
        SetTilePicture(c, t.WallBack, picture);
        plat::Image& tile = Tile(c, t.WallBack);
        tile.ZOrder(0);
        const TablePlace at = DrawnTilePosition(c, 0, k, DrawnFrom::Back);
        tile.Move(at.left, at.top, w, h);
        AfterBackDraw(t);
    }

    // The end of the own deal: the hand stands face down for a second, then sorted face up.
    const int counted = own.ConcealedCount - t.FlaggedTilesUsed[0];
    if (((counted == 13 && own.DealerFlag == 0) || counted == 14) && special < 0) {
        for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount; ++j)
            SetTilePicture(c, own.Slot[j].ImageIndex, StandingBack(0));
        SleepSeconds(c, 1.0f);
        SortHand(c, 0, own.ConcealedCount);
    }
}

// Another seat: its tiles are not known and stand with their backs to the table.
void DrawOther(Client& c, int side, int k, uint8_t n) {
    TableState& t = c.table;
    const SeatRecord& seat = t.custom[side];

    if (n == 1 && t.DrawFromFront == 0) {
        BeforeBackDraw(t);
        LayHiddenTile(c, side, k, t.WallBack, DrawnTilePosition(c, side, k, DrawnFrom::Back));
        AfterBackDraw(t);
    } else {
        const bool apart = n == 1 && (c.hand.SpecialTile > 0 || seat.ConcealedCount == 14);
        for (int i = 0; i < n; ++i) {
            BeforeFrontDraw(t);
            const TablePlace at = apart ? DrawnTilePosition(c, side, k, DrawnFrom::Front)
                                        : HandRowPosition(c, side, k);
            LayHiddenTile(c, side, k, t.WallFront, at);
            AfterFrontDraw(t);
            ++k;
        }
    }

    // The own shown tiles stay over the left seat's row; the flower area has eight places.
    if (side == 1) {
        const int shown = t.custom[0].ShownTileCount;
        for (int e = 4; e <= 3 + shown && e < 8; ++e)
            Tile(c, t.FlowerImageTable[0][e]).ZOrder(0);
    }
}

}  // namespace

void BeginDeal(Client& c) {
    c.table.DiscardTaken = 0;
}

void DrawNextFromFront(Client& c) {
    c.table.DrawFromFront = -1;
}

void DrawNextFromBack(Client& c) {
    c.table.DrawFromFront = 0;
}

void DrawTiles(Client& c, uint8_t seatBit, uint8_t n, const std::array<int16_t, 4>& values) {
    const int side = ViewSide(c, seatBit);
    if (side < 0) return;
    TableState& t = c.table;
    LayPendingDiscard(c, seatBit, n);

    t.DiscardTaken = 0;
    t.LastDrawSide = static_cast<int16_t>(side);
    StoreTileSizes(c, TileSize::Hand);
    RunGuarded(c, "DrawTiles", [&] {
        SeatRecord& seat = t.custom[side];
        const int k = seat.FirstConcealed + seat.ConcealedCount;
        // A row with no room left belongs to a hand the table no longer follows: the tiles
        // are not laid rather than written past the seat's slots.
        if (k < 0 || k + n > kSeatSlots) return;
        seat.ConcealedCount = plat::ToInt16(seat.ConcealedCount + n);
        if (side == 0) {
            DrawOwn(c, k, n, values);
        } else {
            DrawOther(c, side, k, n);
        }
        t.DrawFromFront = -1;
    });
}
