#include "table/hand_row.h"

#include "client/client.h"
#include "table/tile_model.h"

RowPlace HandRowPosition(const Client& c, int side, int k) {
    const SeatRecord& seat = c.table.custom[side];
    const float sx = c.win.ScreenScaleX;
    const float hx = seat.HandX, hy = seat.HandY;
    const int w = c.table.TileWidth[side];
    const int f = c.table.FullFlaggedGangs[side];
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

RowPlace DrawnTilePosition(const Client& c, int side, int k) {
    RowPlace at = HandRowPosition(c, side, k);
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    switch (side) {
        case 0:
            at.left += c.table.TileWidth[0] / 2.0f;
            break;
        case 1:
            at.top += 10 * sy;
            break;
        case 2:
            at.left -= 10 * sx;
            break;
        default:
            at.top -= 10 * sy;
            break;
    }
    return at;
}

void LayHiddenTile(Client& c, int side, int k, int16_t image, const RowPlace& at) {
    SeatRecord& seat = c.table.custom[side];
    plat::Image& tile = c.main.MJ_Image[image];
    tile.Move(at.left, at.top, c.table.TileWidth[side], c.table.TileHeight[side]);
    SetTilePicture(c, image, StandingBack(side));
    if (side == 1) tile.ZOrder(0);
    if (side == 3) tile.ZOrder(1);
    seat.Slot[k].SlotState = SlotConcealed;
    seat.Slot[k].ImageIndex = image;
}
