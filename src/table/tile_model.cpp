/*
 * Holds the arithmetic of the table: turning seat bits into view sides and codes into picture
 * numbers, walking the two ends of the wall, and finding melds and own tiles. The wall is a ring
 * of 144 images in which an even index is the upper tile of a stack and the next odd one the
 * lower. TakeWallTile wraps each draw in a test before and after it, so the order of those calls
 * matters.
 */
#include "table/tile_model.h"

#include <algorithm>

#include "client/client.h"
#include "connection/seat_bits.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

bool IsSeatBit(uint8_t b) {
    return b == 1 || b == 2 || b == 4 || b == 8;
}

}  // namespace

int ViewSide(const Client& c, uint8_t seatBit) {
    if (!IsSeatBit(seatBit)) return -1;
    return RelativeSide(c.table.custom[0].SeatBit, seatBit);
}

bool IsRealTile(int code) {
    int suit = (code >> 4) & 15, rank = code & 15;
    // The masks above drop higher bits, so without this test 0x111 would pass as 0x11.
    if (code < 0 || code > 255) return false;
    switch (suit) {
        case 0:
            return rank >= 1 && rank <= 8;
        case 1:
            return rank >= 1 && rank <= 7;
        case 2:
        case 4:
        case 8:
            return rank >= 1 && rank <= 9;
        default:
            return false;
    }
}

int TilePicture(int set, int code) {
    if (!IsRealTile(code) || set < 0 || set > 4) return -1;
    int suit = (code >> 4) & 15, rank = code & 15;
    // Flowers take nine numbers per set: flower 3 of set 4 is 180 + 36 + 3 - 1 = 218.
    if (suit == 0) return 180 + 9 * set + rank - 1;
    // Each suit bit has a block of nine: 0x45 in set 0 is 9 * 2 + 5 - 1 = 22. Honours fill only 0
    // to 6 of theirs, which leaves 7 and 8 for the backs.
    return 36 * set + 9 * BitIndex(static_cast<uint8_t>(suit)) + rank - 1;
}

void StoreTileSize(Client& c, TileSize set, int side) {
    const TileExtent size = ScaledTileSize(set, side, ScaleOf(c));
    c.table.TileWidth[side] = size.width;
    c.table.TileHeight[side] = size.height;
}

void StoreTileSizes(Client& c, TileSize set) {
    for (int side = 0; side < 4; ++side)
        StoreTileSize(c, set, side);
}

ScreenScale ScaleOf(const Client& c) {
    return {c.win.ScreenScaleX, c.win.ScreenScaleY};
}

TablePlace HandOriginOf(const SeatRecord& seat) {
    return {static_cast<float>(seat.HandX), static_cast<float>(seat.HandY)};
}

TileExtent StoredTileSize(const Client& c, int side) {
    return {c.table.TileWidth[side], c.table.TileHeight[side]};
}

void StepWallFront(TableState& t) {
    t.WallFront = static_cast<int16_t>((t.WallFront + 1) % kTileImages);
}

void StepWallBack(TableState& t) {
    // Adding 141 is stepping back 3 round the ring without a negative remainder: 142, 143, 140,
    // 141, 138.
    int step = t.WallBack % 2 == 0 ? 1 : 141;
    t.WallBack = static_cast<int16_t>((t.WallBack + step) % kTileImages);
}

void BeforeFrontDraw(TableState& t) {
    if (t.WallBack == t.WallFront) StepWallBack(t);
}

void AfterFrontDraw(TableState& t) {
    StepWallFront(t);
    // If the back has taken 10 and stands at 11, a front draw of 9 steps to 10, which is gone, so
    // the front jumps to 11 and both ends name the last tile.
    if (t.WallFront + 1 == t.WallBack && t.WallBack % 2 == 1) t.WallFront = t.WallBack;
}

void BeforeBackDraw(TableState& t) {
    if (t.WallBack == t.WallFront) StepWallFront(t);
}

void AfterBackDraw(TableState& t) {
    StepWallBack(t);
    // With 10 taken from the front, which stands at 11, a back draw of 13 steps to 10, so the back
    // jumps to 11.
    if (t.WallBack + 1 == t.WallFront) t.WallBack = t.WallFront;
}

int16_t TakeWallTile(Client& c, DrawnFrom end) {
    TableState& t = c.table;
    if (end == DrawnFrom::Front) {
        BeforeFrontDraw(t);
        const int16_t image = t.WallFront;
        AfterFrontDraw(t);
        return image;
    }
    BeforeBackDraw(t);
    const int16_t image = t.WallBack;
    AfterBackDraw(t);
    return image;
}

void SetTilePicture(Client& c, int imageIndex, int pictureIndex) {
    // A -1 from TilePicture ends here, before the tile is hidden, so an unknown code leaves the
    // image as it was.
    if (imageIndex < 0 || imageIndex >= kTileImages || pictureIndex < 0 || pictureIndex >= 224) {
        return;
    }
    plat::Image& tile = c.main.MJ_Image[imageIndex];
    tile.SetVisible(false);
    LoadGifResource(c, c.win.TilePictureTable[static_cast<size_t>(pictureIndex)], "GIF", tile);
    tile.SetVisible(true);
}

std::string TileName(int16_t rank, int16_t suit) {
    static const char* const kHonours[] = {"东风", "南风", "西风", "北风", "红中", "发财", "白板"};
    switch (suit) {
        case 1:
            return rank >= 1 && rank <= 7 ? kHonours[rank - 1] : "";
        case 2:
            return std::to_string(rank) + " 条";
        case 4:
            return std::to_string(rank) + " 万";
        case 8:
            return std::to_string(rank) + " 筒";
        default:
            return "";
    }
}

bool FindPeng(const SeatRecord& seat, int16_t tile, int from, PengSlots& found) {
    // A peng's three slots lie below the next meld's, inside the seat's slots.
    const int last = std::min<int>(seat.MeldCursor - 3, kSeatSlots - 3);
    auto peng = [&](int k) {
        return seat.Slot[k].Code == tile && seat.Slot[k].SlotState == SlotPeng;
    };
    // With the own cursor still at 3, last is 0 and a search from 1 finds nothing. The limit of 19
    // keeps the look at k + 1 inside the 22 slots.
    for (int k = std::max(from, 0); k <= last; ++k) {
        if (!peng(k)) continue;
        found = {k, peng(k + 1) ? k + 1 : k};
        return true;
    }
    return false;
}

bool AddedTilePlace(const Client& c, int side, int16_t code, PengSlots& peng, TablePlace& at) {
    const SeatRecord& seat = c.table.custom[side];
    if (!FindPeng(seat, code, side == 0 ? 1 : 2, peng)) return false;
    const int16_t under = seat.Slot[peng.under].ImageIndex;
    if (under < 0) return false;
    // The place comes from where the tile image stands now, so the peng must have been laid first.
    const plat::Image& tile = c.main.MJ_Image[under];
    at = OverMeldPlace(side, {tile.Left(), tile.Top()}, HandOriginOf(seat), kAddedTileRise,
                       ScaleOf(c));
    return true;
}

int16_t FindOwnHandSlot(const Client& c, int16_t imageIndex) {
    const SeatRecord& own = c.table.custom[0];
    for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount; ++j)
        if (own.Slot[j].ImageIndex == imageIndex) return static_cast<int16_t>(j);
    return -1;
}

bool IsOwnHandImage(const Client& c, int16_t imageIndex) {
    return FindOwnHandSlot(c, imageIndex) >= 0;
}

void SetTileWidth(Client& c, int side, int16_t width) {
    c.table.TileWidth[side] = width;
}

void SetTileSize(Client& c, int side, int16_t width, int16_t height) {
    c.table.TileWidth[side] = width;
    c.table.TileHeight[side] = height;
}
