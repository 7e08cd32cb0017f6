#include "table/hand_row.h"

#include "client/client.h"
#include "platform/ui/controls.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"

TablePlace HandRowPosition(const Client& c, int side, int k) {
    return HandRowPlace(side, k, HandOriginOf(c.table.custom[side]), c.table.TileWidth[side],
                        c.table.FullFlaggedGangs[side], ScaleOf(c));
}

TablePlace DrawnTilePosition(const Client& c, int side, int k) {
    return DrawnTilePlace(side, k, HandOriginOf(c.table.custom[side]), c.table.TileWidth[side],
                          c.table.FullFlaggedGangs[side], ScaleOf(c));
}

void LayHiddenTile(Client& c, int side, int k, int16_t image, const TablePlace& at) {
    SeatRecord& seat = c.table.custom[side];
    plat::Image& tile = c.main.MJ_Image[image];
    tile.Move(at.left, at.top, c.table.TileWidth[side], c.table.TileHeight[side]);
    SetTilePicture(c, image, StandingBack(side));
    if (side == 1) tile.ZOrder(0);
    if (side == 3) tile.ZOrder(1);
    seat.Slot[k].SlotState = SlotConcealed;
    seat.Slot[k].ImageIndex = image;
}
