/*
 * Works out where tiles stand and how large they are. Each function gets its values from the
 * caller and returns a result without changing anything, and the data kept here are constant
 * tables. Tile sizes come from ScaledTileSize already scaled and rounded, while many pixel offsets
 * are scaled on the spot, so the size and the scale passed in have to belong together. Places are
 * unrounded floats except in the discard pools, where each 16-bit place is stepped from the one
 * before.
 */
#include "table/places.h"

#include "platform/core/convert.h"

namespace {

// Design sizes (width, height) of the size sets by view side.
constexpr int16_t kSizes[5][4][2] = {
    {{36, 50}, {48, 35}, {30, 36}, {48, 35}},  // the wall, also the discard pools
    {{48, 78}, {35, 66}, {36, 50}, {35, 66}},  // the concealed rows
    {{48, 60}, {45, 35}, {36, 39}, {45, 35}},  // the hand-end reveal
    {{45, 60}, {45, 35}, {34, 40}, {45, 35}},  // the flower areas and the melds
    {{45, 56}, {45, 35}, {34, 40}, {45, 35}},  // a restored or watched table's melds
};

// The wall: the upper tile of each side's first stack (design pixels; the own wall's also moves
// by 0.4 of its tile width), and how far each side's lower tile lies below its upper tile.
constexpr float kFirstStack[4][2] = {{809, 476}, {164, 476}, {236, 192}, {748, 192}};
constexpr float kLowerDrop[4] = {22, 20, 16, 20};

}  // namespace

int16_t ScaledInt(double design, float scale) {
    return plat::ToInt16(static_cast<double>(static_cast<float>(design) * scale));
}

// The side is taken modulo 4, but the set is a row index as it stands, so TileSize and kSizes must
// keep the same order. The left wall's 48 x 35 becomes 38 x 27 at 0.78125.
TileExtent ScaledTileSize(TileSize set, int side, ScreenScale s) {
    const int16_t* size = kSizes[static_cast<int>(set)][side & 3];
    return {ScaledInt(size[0], s.x), ScaledInt(size[1], s.y)};
}

// Image 41 gives side 41 / 36 = 1 and remainder 5, so stack 2 and, being odd, the lower tile: at
// scale 1 its left is 164 + 2 x 4 = 172 and its top 476 - 2 x 15 + 20 = 466.
TablePlace WallImagePlace(int n, ScreenScale s) {
    const int side = (n / 36) & 3, k = (n % 36) / 2;
    const bool lower = n % 2 == 1;
    const float fk = static_cast<float>(k);
    TablePlace at{kFirstStack[side][0] * s.x, kFirstStack[side][1] * s.y};
    switch (side) {
        case 0: {
            const int16_t w = ScaledTileSize(TileSize::Wall, 0, s).width;
            at.left = static_cast<float>(809 * s.x + 0.4 * w);
            at.left -= static_cast<float>(k * w);
            break;
        }
        case 1:
            at.left += fk * (4 * s.x);
            at.top -= fk * (15 * s.y);
            break;
        case 2:
            at.left += static_cast<float>(k * ScaledTileSize(TileSize::Wall, 2, s).width);
            break;
        default:
            at.left += fk * (4 * s.x);
            at.top += fk * (15 * s.y);
            break;
    }
    if (lower) at.top += kLowerDrop[side] * s.y;
    return at;
}

TablePlace OverWallEndPlace(int side, TablePlace end) {
    return {end.left, end.top - kLowerDrop[side & 3]};
}

// k - f counts the tile steps from the origin, while the sideways drift of the side columns goes
// by k, with 3 more pixels when f is odd. With w = 35, f = 1 and k = 4 the left seat's tile stands
// 23 pixels left of the origin and 52.5 below it at scale 1. The right column counts from k + 1,
// so with f = 0 its place 0 already lies half a tile above the origin.
TablePlace HandRowPlace(int side, int k, TablePlace origin, int w, int f, ScreenScale s) {
    const float hx = origin.left, hy = origin.top, sx = s.x;
    switch (side) {
        case 0:
            return {hx + static_cast<float>((k - f) * w), hy};
        case 1:
            return {hx - 5 * sx * k - 3 * sx * (f % 2), hy + static_cast<float>((k - f) * w) / 2};
        case 2:
            return {hx - static_cast<float>((k - f) * w), hy};
        default:
            return {hx - 5 * sx * (k + 1) - 3 * sx * (f % 2),
                    hy - static_cast<float>((k + 1 - f) * w) / 2};
    }
}

TablePlace DrawnTilePlace(int side, int k, TablePlace origin, int w, int f, DrawnFrom from,
                          ScreenScale s) {
    TablePlace at = HandRowPlace(side, k, origin, w, f, s);
    switch (side) {
        case 0:
            at.left += w / 2.0f;
            break;
        case 1:
            at.top += 10 * s.y;
            break;
        case 2:
            at.left -= 10 * s.x;
            break;
        default:
            // Built anew from the origin, which drops the 3 pixels an odd f adds in HandRowPlace;
            // the drift by place is the same.
            if (from == DrawnFrom::Front) at.left = origin.left - 5 * s.x * (k + 1);
            at.top -= 10 * s.y;
            break;
    }
    return at;
}

TablePlace MeldPlace(int side, int n, TablePlace origin, TileExtent tile, ScreenScale s) {
    const float hx = origin.left, hy = origin.top, sx = s.x, sy = s.y;
    const float fn = static_cast<float>(n);
    const int16_t w = tile.width, h = tile.height;
    switch (side) {
        case 0:
            return {hx + fn * (w - 2 * sx), hy};
        case 1:
            return {hx - 5 * sx * fn, hy + fn * (h - 17 * sy)};
        case 2:
            return {hx - fn * w, hy};
        default:
            return {hx - 5 * sx * fn - 10 * sx, hy - fn * (h - 17 * sy)};
    }
}

TablePlace OverMeldPlace(int side, TablePlace under, TablePlace origin, MeldRise rise,
                         ScreenScale s) {
    if (side == 0 || side == 2) return {under.left, origin.top - rise.row * s.y};
    return {under.left + (side == 1 ? 1.0f : -1.0f) * rise.column * s.x, under.top};
}

TablePlace DragonColumnPlace(int side, int n, TablePlace origin, ScreenScale s) {
    const float hx = origin.left, hy = origin.top;
    return {side == 3 ? hx - 10 * s.x : hx, hy - 18 * n * s.y};
}

TablePlace SpecialColumnPlace(int side, int n, TablePlace origin, TileExtent tile, ScreenScale s) {
    const float hx = origin.left, hy = origin.top, up = 18 * n * s.y;
    const int16_t w = tile.width, h = tile.height;
    switch (side) {
        case 0:
            return {hx + w - 2, hy - up};
        case 1:
            return {hx - 5 * s.x, hy + (h - 17 * s.y) - up};
        case 2:
            return {hx - w, hy - up};
        default:
            return {hx - 15 * s.x, hy - (h - 17) - up};
    }
}

TablePlace PengRowEndPlace(int side, int k, TablePlace at, TablePlace before, TablePlace origin,
                           int w, bool watched, ScreenScale s) {
    if (watched) {
        const float step = static_cast<float>(k * w);
        if (side == 1) return {at.left, origin.top + step};
        if (side == 2) return {origin.left - step, at.top};
        return {at.left, origin.top - step};
    }
    // At w = 36 and k = 3 the top seat's tile lies 36 x 4.3 = 154.8 pixels left of the origin; at
    // w = 35 a side column's tile lies 22.75 above or below the one before.
    if (side == 2) return {origin.left - w * (static_cast<float>(k) + 1.3f), at.top};
    const float drop = 1.3f * w * 0.5f;
    return {before.left - 5 * s.x, side == 1 ? before.top + drop : before.top - drop};
}

TablePlace MiddlePlace(double tableWidth, double tableHeight, double width, double height) {
    return {static_cast<float>((tableWidth - width) / 2),
            static_cast<float>((tableHeight - height) / 2)};
}

TablePlace FlowerPlace(int side, int n, TablePlace origin, TileExtent tile, ScreenScale s) {
    // Three places side by side, each layer of three over the one before.
    const int x = n % 3 == 1 ? n / 3 + 1 : (n % 3 == 2 ? n / 3 + 7 : n / 3 + 12);
    // x numbers the places column by column, six layers to a column: flower 5 gives x = 8, so
    // column p = 1 and layer l = 1. Flower 19 gives x = 7, the number flower 2 has, and lands on
    // the same spot.
    const int p = x <= 6 ? 0 : (x <= 12 ? 1 : 2);
    const int l = x - (p == 0 ? 1 : (p == 1 ? 7 : 13));
    const float hx = origin.left, hy = origin.top, sx = s.x, sy = s.y;
    const float w = tile.width, h = tile.height;
    switch (side) {
        case 0:
            return {hx - 10 * sx + p * w, hy + 29 * sy - 22 * l * sy};
        case 1:
            return {hx - 5 * p * sx, hy - 26 * sy - 17 * l * sy + p * (h - 17 * sy)};
        case 2:
            return {hx + 8 * sx - p * w, hy - 16 * l * sy};
        default:
            return {hx + 10 * sx + 5 * p * sx,
                    hy + 36 * sy - 19 * l * sy - (2 - p) * (h - 17 * sy)};
    }
}

// Takes one step, then starts the next row if that step was the eighth since the row start. Only
// the coordinate along the row is compared with rowStart, so `at` has to come from the same chain
// of steps.
PoolPlace NextPoolPlace(int side, PoolPlace at, PoolPlace rowStart, TileExtent tile,
                        ScreenScale s) {
    const float sx = s.x, sy = s.y;
    const int16_t w = tile.width, h = tile.height;
    int x = at.x, y = at.y;
    const int ox = rowStart.x, oy = rowStart.y;
    // Rounded like the step of y itself, so that the division gives 8 exactly after eight steps:
    // at 0.78125 a tile 27 high steps 27 - 13.28 = 13.72, which becomes 14 in both.
    const int k = plat::ToInt16(h - 17 * sy);
    switch (side) {
        case 0:
            x += w;
            if ((x - ox) / w == 8) {
                x = ox;
                y = plat::ToInt16(y - h + 18 * sy);
            }
            break;
        case 1:
            y = plat::ToInt16(y + h - 17 * sy);
            x -= 5;
            if ((y - oy) / k == 8) {
                y = oy;
                // The 5 pixels of drift have been taken eight times by now. Adding 40 puts them
                // back, and the new column starts 48 - 5 = 43 pixels to the right for w = 48 at
                // scale 1.
                x = plat::ToInt16(x + 40 + w - 5 * sx);
            }
            break;
        case 2:
            x -= w;
            if ((ox - x) / w == 8) {
                x = ox;
                y = plat::ToInt16(y + h - 14 * sy);
            }
            break;
        default:
            y = plat::ToInt16(y - h + 17 * sy);
            x -= 5;
            if ((oy - y) / k == 8) {
                y = oy;
                x = plat::ToInt16(x + 40 - w + 5 * sx);
            }
            break;
    }
    return {plat::ToInt16(x), plat::ToInt16(y)};
}
