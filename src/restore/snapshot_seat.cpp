#include "restore/snapshot_seat.h"

#include <algorithm>

#include "client/client.h"
#include "platform/raster/blit.h"
#include "platform/ui/controls.h"
#include "restore/restore_pools.h"
#include "restore/state.h"
#include "table/flower_replacement.h"
#include "table/hand_row.h"
#include "table/hand_state.h"
#include "table/seat_slots.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/anigif/frame_strip.h"
#include "window/main_form.h"

namespace {

constexpr int kTileWordsAt = 16;
constexpr int kTileWords = 24;
constexpr uint8_t kOpenTag = 0x20;
constexpr uint8_t kConcealedTag = 0x10;
constexpr int kSpecialPlaces = 4;
// A restored seat's slots run two ahead of a player's: restored slot k stands where a player's
// table lays slot k - 2.
constexpr int kRestoredSlotsAhead = 2;

struct Layer {
    Client& c;
    int side;

    const TableState& t() const { return c.table; }
    const SeatRecord& seat() const { return c.table.custom[side]; }
    ScreenScale scale() const { return ScaleOf(c); }

    // The next restore image; the counter moves on once the tile is laid.
    int16_t Next() const {
        return static_cast<int16_t>((c.table.WallFront + c.restore.RestoreWallCounter) %
                                    kTileImages);
    }
    void Taken() { ++c.restore.RestoreWallCounter; }
    plat::Image& Image(int index) { return c.main.MJ_Image[index]; }
    void Front(int index) { Image(index).ZOrder(0); }
    void Back(int index) { Image(index).ZOrder(1); }

    // A 中 laid as a flower, and a special tile shown face up, each at the next place of the
    // seat's flower area, where the flowers replaced in play go on from: laid in columns of their
    // own, under the flowers to come, they would be lost from view.
    void Flower() {
        const SeatRecord& s = seat();
        if (s.FlowerAreaCount >= kFlowerPlaces) return;
        const int16_t p = Next();
        LayNextFlower(c, side, p, kRedDragon);
        AddToFlowerArea(c, side, p);
        if (side == 1) {
            Back(p);
            if (s.FlowerAreaCount > 1) Front(p);
        }
        Taken();
    }
    void Special(int16_t code) {
        const SeatRecord& s = seat();
        if (s.ShownTileCount >= kSpecialPlaces) return;
        const int16_t p = Next();
        LayNextFlower(c, side, p, code);
        AddShownTile(c, side, p);
        if (side == 1) Back(p);
        Taken();
    }

    // The melds from the seat's meld cursor upward, in sorted order, each run of three equal
    // tiles a peng, at the places of the meld row where a player's table lays the same melds,
    // past the flower area at either screen scale; a gang's fourth tile lies on the middle one of
    // its three, 17 plain pixels higher, and gives its slot to the next tile. The live claims and a
    // spectator's put the next meld in the three slots below the cursor, which here would be the
    // last two restored ones: the cursor moves on two slots past them, and the concealed row starts
    // where the claims expect it beside the cursor (at it, on the own seat one above). The seat's
    // slots then run two ahead of their places, the melds', the row's and the next claims' alike,
    // so that all stand where they stand in play beside the same melds.
    void Melds(SnapshotTiles& tiles) {
        const SeatRecord& s = seat();
        const int count = tiles.open_count;
        const int m = s.MeldCursor;
        if (count > 0) SetSlotsAhead(c, side, kRestoredSlotsAhead);
        SortTileWords(tiles.open, count);
        for (int i = 0; i + 2 < count; ++i) {
            if (tiles.open[i] != tiles.open[i + 1] || tiles.open[i] != tiles.open[i + 2]) continue;
            for (int d = 0; d < 3; ++d)
                if (InSlots(m + i + d)) SetSlotState(c, side, m + i + d, SlotPeng);
        }
        const TileExtent size = StoredTileSize(c, side);
        plat::CheckedArray<int16_t, 24> laid{};
        laid.fill(-1);
        for (int i = 0; i < count; ++i) {
            const int16_t code = tiles.open[i];
            const int k = s.MeldCursor;
            // A surplus tile has no slot: it is dropped.
            if (!InSlots(k)) continue;
            const int16_t p = Next();
            laid[i] = p;
            SetSlotTile(c, side, k, code, p);
            const TablePlace at =
                MeldPlace(side, MeldPlaceOfSlot(s, side, k), HandOriginOf(s), size, scale());
            Image(p).Move(at.left, at.top, size.width, size.height);
            SetTilePicture(c, p, TilePicture(side, code));
            if (side == 0 || side == 1) Front(p);
            if (side == 3) Back(p);
            Image(p).SetVisible(true);
            if (i >= 3 && code == tiles.open[i - 3]) {
                const int16_t middle = laid[i - 2];
                if (middle >= 0) {
                    const TablePlace over =
                        OverMeldPlace(side, {Image(middle).Left(), Image(middle).Top()},
                                      HandOriginOf(s), kRestoredFourthRise, kPlainPixels);
                    Image(p).Move(over.left, over.top);
                    Front(p);
                    StackOverMeldTile(side, Image(p), Image(middle));
                }
            } else {
                MoveMeldCursor(c, side, 1);
            }
            Taken();
        }
        if (count == 0) return;
        // A gang's fourth tile laid last keeps the slot at the cursor only until the next meld
        // takes it, as the next restored tile would.
        MoveMeldCursor(c, side, 2);
        // Melds that reach the last slot leave no room for concealed tiles.
        SetFirstConcealed(c, side, std::min(s.MeldCursor + (side == 0 ? 1 : 0), kSeatSlots));
    }

    void Concealed(const SnapshotTiles& tiles) {
        const SeatRecord& s = seat();
        StoreTileSizes(c, TileSize::Hand);
        const int16_t w = t().TileWidth[side], h = t().TileHeight[side];
        for (int i = 0; i < tiles.hand_count; ++i) {
            const int j = s.FirstConcealed + s.ConcealedCount;
            // A tile past the last slot is dropped.
            if (j < 0 || j > kLastSlot) break;
            AddToRow(c, side, 1);
            const int16_t p = Next();
            SetSlot(c, side, j, TileSlot{SlotConcealed, tiles.hand[i], p});
            const TablePlace at =
                HandRowPlace(side, RowPlace(s, j), HandOriginOf(s), w, 0, scale());
            Image(p).Move(at.left, at.top, w, h);
            SetTilePicture(c, p, StandingBack(side));
            if (side == 1) Front(p);
            if (side == 3) Back(p);
            Image(p).SetVisible(true);
            Taken();
        }
    }

    // The side columns' tiles overlap: each is put in its stacking order.
    void Stack() {
        const SeatRecord& s = seat();
        auto table = [&](int k) { return t().FlowerImageTable[side][k]; };
        const int first = s.FirstConcealed, last = s.FirstConcealed + s.ConcealedCount - 1;
        if (side == 1) {
            for (int j = first; j <= last; ++j)
                if (s.Slot[j].ImageIndex >= 0) Front(s.Slot[j].ImageIndex);
            if (s.Slot[1].ImageIndex >= 0) Back(s.Slot[1].ImageIndex);
            for (int k = 1; k < s.ShownTileCount; ++k)
                Front(table(k + kFlowerPlaces));
            if (s.Slot[0].ImageIndex >= 0) {
                for (int k = 0; k < s.FlowerAreaCount; ++k)
                    Back(table(k));
                for (int k = s.ShownTileCount; k < s.FlowerAreaCount; ++k)
                    Front(table(k));
            }
        } else if (side == 3) {
            for (int j = first; j <= last; ++j)
                if (s.Slot[j].ImageIndex >= 0) Back(s.Slot[j].ImageIndex);
            for (int k = 0; k < s.ShownTileCount; ++k)
                Front(table(k + kFlowerPlaces));
            for (int k = 0; k < s.FlowerAreaCount; ++k)
                Front(table(k));
        }
    }
};

}  // namespace

SnapshotTiles ReadSnapshotTiles(const Packet& msg) {
    SnapshotTiles tiles;
    for (int i = 0; i < kTileWords; ++i) {
        const uint8_t tag = msg[kTileWordsAt + 2 * i] & 0xF0;
        const int16_t code = msg[kTileWordsAt + 2 * i + 1];
        if (tag == kOpenTag) {
            tiles.open[tiles.open_count++] = code;
        } else if (tag == kConcealedTag && tiles.hand_count < static_cast<int>(tiles.hand.size())) {
            tiles.hand[tiles.hand_count++] = code;
        }
    }
    return tiles;
}

void LaySnapshotSeat(Client& c, int side, SnapshotTiles tiles) {
    Layer layer{c, side};
    StoreTileSizes(c, TileSize::OpenRow);
    // The 中 tiles go to the flower area, the special tiles beside it; the rest are melds.
    const int16_t special = c.hand.SpecialTile;
    int i = 0;
    while (i < tiles.open_count) {
        const int16_t code = tiles.open[i];
        if (code == kRedDragon) {
            layer.Flower();
        } else if (code == special) {
            layer.Special(code);
        } else {
            ++i;
            continue;
        }
        for (int k = i; k + 1 < tiles.open_count; ++k)
            tiles.open[k] = tiles.open[k + 1];
        --tiles.open_count;
    }
    layer.Melds(tiles);
    layer.Concealed(tiles);
    layer.Stack();
}
