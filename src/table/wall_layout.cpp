/*
 * Lays the 144 tile images out as four walls of 18 stacks and sets the two ends from which tiles
 * are drawn. LayWall sizes, places and layers the images but leaves the ends alone; BreakWall
 * works them out from the dealer and the dice.
 */
#include "table/wall_layout.h"

#include "client/client.h"
#include "platform/ui/controls.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"

namespace {

struct Wall {
    MainForm& m;
    ScreenScale scale;

    // Even images are upper tiles and odd ones lower: stack 3 of side 1 is images 42 and 43.
    plat::Image& Upper(int side, int k) { return m.MJ_Image[36 * side + 2 * k]; }
    plat::Image& Lower(int side, int k) { return m.MJ_Image[36 * side + 2 * k + 1]; }
    void Front(int image) { m.MJ_Image[image].ZOrder(0); }
    void Back(int image) { m.MJ_Image[image].ZOrder(1); }

    void Place(int image) {
        const TablePlace at = WallImagePlace(image, scale);
        m.MJ_Image[image].Move(at.left, at.top);
    }
    void PlaceUpper(int side, int k) { Place(36 * side + 2 * k); }
    void PlaceLower(int side, int k) { Place(36 * side + 2 * k + 1); }
};

}  // namespace

void BreakWall(Client& c, int dealerSide, const std::array<int16_t, 4>& dice) {
    const int a = dice[0], b = dice[1], cc = dice[2], d = dice[3];
    // Dealer side 0 with dice 3, 4, 2 and 5 gives wall 6 % 4 = 2, then front (34 + 14) * 2 = 96
    // and back 94.
    int wall = (dealerSide + 13 - a - b) % 4;
    if (wall < 0) wall += 4;
    // Doubling the stack number keeps the front on the upper tile of a stack.
    int front = ((wall * 17 + a + b + cc + d) * 2) % kTileImages;
    if (front < 0) front += kTileImages;
    SetWallBreak(c, front);
}

void SetWallBreak(Client& c, int front) {
    c.table.WallFront = static_cast<int16_t>(front);
    // The back is the upper tile of the stack before the break; adding 144 first lets front 0 give
    // 142.
    c.table.WallBack = static_cast<int16_t>((front + kTileImages - 2) % kTileImages);
}

void SetWallFront(Client& c, int front) {
    c.table.WallFront = static_cast<int16_t>(front);
}

void SetWallBack(Client& c, int back) {
    c.table.WallBack = static_cast<int16_t>(back);
}

void LayWall(Client& c) {
    TableState& t = c.table;
    Wall w{c.main, ScaleOf(c)};

    StoreTileSizes(c, TileSize::Wall);
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < 36; ++k) {
            plat::Image& tile = c.main.MJ_Image[36 * side + k];
            tile.SetWidth(t.TileWidth[side]);
            tile.SetHeight(t.TileHeight[side]);
        }
    }

    // The first stack of each wall.
    w.PlaceUpper(0, 0);
    w.PlaceLower(0, 0);
    w.PlaceUpper(1, 0);
    w.PlaceLower(1, 0);
    w.PlaceUpper(2, 0);
    w.PlaceLower(2, 0);
    w.PlaceUpper(3, 0);
    w.Upper(3, 0).ZOrder(0);
    w.PlaceLower(3, 0);

    // The other stacks, each wall layered as it is seen: upper tiles over lower ones.
    for (int k = 1; k <= 17; ++k) {
        for (int side = 0; side < 4; ++side) {
            w.PlaceUpper(side, k);
            w.PlaceLower(side, k);
            if (side == 0 || side == 2) {
                w.Upper(side, k).ZOrder(0);
                w.Lower(side, k).ZOrder(1);
            } else if (side == 3) {
                w.Lower(side, k).ZOrder(0);
                w.Upper(side, k).ZOrder(0);
            }
        }
    }

    // The left wall over the own and top walls, from its far end to its near end, then the
    // right wall over it the same way; the own wall's near stacks over everything.
    w.Front(0);
    w.Front(2);
    // Each call puts its tile above all earlier ones, so the lower tile goes first and stack 0
    // ends on top.
    for (int k = 17; k >= 0; --k) {
        w.Front(36 + 2 * k + 1);
        w.Front(36 + 2 * k);
    }
    for (int k = 0; k <= 17; ++k) {
        w.Front(108 + 2 * k + 1);
        w.Front(108 + 2 * k);
    }
    // Stacks 0, 1 and 17 of the own wall, again the lower tile before the upper.
    for (int image : {1, 0, 3, 2, 35, 34})
        w.Front(image);
    // The lower tiles of the top wall's first two stacks go behind everything, 75 behind 73.
    w.Back(73);
    w.Back(75);
}
