/*
 * Places discards in the four pools and undoes the last placing when a claim takes the tile.
 * LayInPool puts the image at the seat's next place, saves that place and advances it;
 * TakeFromPool copies the saved place back. Only one place is saved, so only the latest laid
 * discard can be taken back.
 */
#include "table/discard_pool.h"

#include <algorithm>

#include "client/client.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"

namespace {

bool Shown(int16_t image) {
    return image >= 0 && image < kTileImages;
}

}  // namespace

void LayInPool(Client& c, int side, int16_t image) {
    TableState& t = c.table;
    plat::ControlArray<plat::Image>& tiles = c.main.MJ_Image;
    const ScreenScale s = ScaleOf(c);
    SeatRecord& seat = t.custom[side];
    const TileExtent size = ScaledTileSize(TileSize::Wall, side, s);
    if (Shown(image)) {
        plat::Image& tile = tiles[image];
        tile.Move(seat.NextDiscardX, seat.NextDiscardY, size.width, size.height);
        tile.ZOrder(side == 1 || side == 2 ? 0 : 1);
    }
    if (side == 3) {
        // A full list takes no more entries; the tile is laid all the same.
        if (t.Side3PileCount >= 0 &&
            t.Side3PileCount < static_cast<int16_t>(t.Side3PileImages.size())) {
            t.Side3PileImages[t.Side3PileCount] = image;
            ++t.Side3PileCount;
        }
        LayerRightPool(t, tiles);
    }
    // Saved before the place advances, since TakeFromPool needs where this tile lies, not where
    // the next one goes.
    t.LastPileLeft = seat.NextDiscardX;
    t.LastPileTop = seat.NextDiscardY;
    const PoolPlace next = NextPoolPlace(side, {seat.NextDiscardX, seat.NextDiscardY},
                                         {seat.DiscardRowX, seat.DiscardRowY}, size, s);
    seat.NextDiscardX = next.x;
    seat.NextDiscardY = next.y;
}

void TakeFromPool(Client& c) {
    TableState& t = c.table;
    const int side = t.DiscarderSide;
    // SetLatestDiscard narrows the side to uint8_t, so a side of -1 becomes 255 and stops here
    // too.
    if (side > 3) return;
    t.custom[side].NextDiscardX = t.LastPileLeft;
    t.custom[side].NextDiscardY = t.LastPileTop;
    int16_t& count = t.Side3PileCount;
    const int listed = static_cast<int>(t.Side3PileImages.size());
    // The count drops only if the last entry is this discard; a tile laid when the list was full
    // was never entered.
    if (side == 3 && count > 0 && count <= listed &&
        t.Side3PileImages[count - 1] == t.PendingDiscardImage)
        --count;
}

// Within a row the earlier tile lies over the later one, and each newer row over the row before
// it. Only the listed tiles with an image are layered.
void LayerRightPool(const TableState& t, plat::ControlArray<plat::Image>& tiles) {
    const int listed = static_cast<int>(t.Side3PileImages.size());
    const int n = t.Side3PileCount;
    auto front = [&](int from, int to) {
        // Runs downwards because the last tile brought to the front ends on top: the lowest index
        // of a row covers the rest.
        for (int e = std::min(from, listed - 1); e >= std::max(to, 0); --e)
            if (Shown(t.Side3PileImages[e])) tiles[t.Side3PileImages[e]].ZOrder(0);
    };
    if (n <= 8) {
        front(n - 1, 0);
    } else if (n <= 16) {
        front(n - 1, 8);
    } else {
        // With n = 18, entries 15 to 8 are raised first, then 17 and 16, so the third row covers
        // the second; entries 0 to 7 stay beneath.
        front(15, 8);
        front(n - 1, 16);
    }
}
