/*
 * Lays restored tiles on the table and keeps the wall position that the laying steps share.
 * RestoreWallCounter runs through the wall from WallFront, and laying a discard moves it on by
 * one, so the order in which seats and pools are restored decides which image each tile gets.
 */
#include "restore/restore_pools.h"

#include <algorithm>

#include "client/client.h"
#include "restore/state.h"
#include "table/discard_blink.h"
#include "table/discard_pool.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

constexpr int kOverWallSide = 4;

// The shown tile's design size over each wall.
constexpr float kShownSize[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};

}  // namespace

int16_t NextRestoreImage(const Client& c) {
    // The remainder wraps the count past the last image back to image 0.
    return static_cast<int16_t>((c.table.WallFront + c.restore.RestoreWallCounter) % kTileImages);
}

void SortTileWords(plat::CheckedArray<int16_t, 24>& tiles, int count) {
    count = std::clamp(count, 0, static_cast<int>(tiles.size()));
    auto suit = [](int16_t w) { return (w / 16) & 15; };
    auto rank = [](int16_t w) { return w & 15; };
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const int16_t a = tiles[i], b = tiles[j];
            // The suit is bits 4-7 and the rank bits 0-3: 0x21 goes before 0x12 for its higher
            // suit, and 0x12 before 0x15 for its lower rank.
            if (suit(a) < suit(b) || (suit(a) == suit(b) && rank(a) > rank(b))) {
                tiles[i] = b;
                tiles[j] = a;
            }
        }
    }
}

void ShowSpecialTileOnWall(Client& c, int16_t imageIndex) {
    const TableState& t = c.table;
    if (imageIndex < 0 || imageIndex >= kTileImages) return;
    // WallBack 70 gives side 2. From 136 on the result is 4, which has no row in kShownSize, so
    // the image keeps its place and size.
    const int side = std::min(t.WallBack / kWallBlock, kOverWallSide);
    plat::Image& tile = c.main.MJ_Image[imageIndex];
    const int shown = c.hand.WallShownTile;
    if (side < kOverWallSide) {
        const plat::Image& end = c.main.MJ_Image[t.WallBack];
        const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
        const TablePlace at = OverWallEndPlace(side, {end.Left(), end.Top()});
        tile.Move(at.left, at.top, kShownSize[side][0] * sx, kShownSize[side][1] * sy);
    }
    SetTilePicture(c, imageIndex, TilePicture(side, shown));
    if (t.WallBack % 2 == 0) tile.ZOrder(0);
    tile.SetVisible(true);
}

void RestoreDiscardPools(Client& c) {
    RestoreState& r = c.restore;
    StoreTileSizes(c, TileSize::Wall);
    int lastSide = -1;
    int16_t lastImage = -1;
    // Lays one discard of a side; false once the images reach the tiles drawn from the wall.
    auto lay = [&](int side) {
        // Equality still lays a tile: with SnapshotDrawnCount 20, counter 20 is used and 21 stops
        // all sides.
        if (r.RestoreWallCounter > r.SnapshotDrawnCount) return false;
        const int16_t p = NextRestoreImage(c);
        lastImage = p;
        ++r.RestoreWallCounter;
        plat::Image& tile = c.main.MJ_Image[p];
        tile.SetVisible(true);
        tile.ZOrder(0);
        SetTilePicture(c, p, LyingBack(side));
        LayInPool(c, side, p);
        lastSide = side;
        return true;
    };
    bool more = true;
    for (int side = 0; side < 4 && more; ++side)
        for (int n = 0; n < r.RestoreDiscardCount[side] && more; ++n)
            more = lay(side);
    // With nothing laid, the latest discard stays as it was.
    if (lastSide >= 0) SetLatestDiscard(c, lastImage, lastSide);
}
