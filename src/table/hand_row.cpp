/*
 * Turns a seat's slot numbers into places on the table and lays hidden tiles. Slot numbers pass
 * through RowPlace, so the offset stored by SetSlotsAhead moves meld and concealed places
 * together. The position functions only compute from the seat record and the side's present tile
 * width; a caller has to apply the result.
 */
#include "table/hand_row.h"

#include "client/client.h"
#include "platform/ui/controls.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"

int RowPlace(const SeatRecord& seat, int k) {
    return k - seat.SlotsAhead;
}

int MeldPlaceOfSlot(const SeatRecord& seat, int side, int k) {
    // With SlotsAhead 3, slot 7 has row place 4, hence meld place 6 for the own seat and 5 for
    // another.
    return RowPlace(seat, k) + (side == 0 ? 2 : 1);
}

void SetSlotsAhead(Client& c, int side, int slots) {
    c.table.custom[side].SlotsAhead = static_cast<int16_t>(slots);
}

TablePlace HandRowPosition(const Client& c, int side, int k) {
    const SeatRecord& seat = c.table.custom[side];
    return HandRowPlace(side, RowPlace(seat, k), HandOriginOf(seat), c.table.TileWidth[side],
                        c.table.FullFlaggedGangs[side], ScaleOf(c));
}

TablePlace DrawnTilePosition(const Client& c, int side, int k, DrawnFrom from) {
    const SeatRecord& seat = c.table.custom[side];
    return DrawnTilePlace(side, RowPlace(seat, k), HandOriginOf(seat), c.table.TileWidth[side],
                          c.table.FullFlaggedGangs[side], from, ScaleOf(c));
}

void StackOverMeldTile(int side, plat::Image& tile, const plat::Image& under) {
    if (side == 1 || side == 3) tile.ZOrderOver(under);
}

void LayHiddenTile(Client& c, int side, int k, int16_t image, const TablePlace& at) {
    SeatRecord& seat = c.table.custom[side];
    plat::Image& tile = c.main.MJ_Image[image];
    tile.Move(at.left, at.top, c.table.TileWidth[side], c.table.TileHeight[side]);
    SetTilePicture(c, image, StandingBack(side));
    // Each later left tile covers the earlier ones and each later right tile goes beneath them, so
    // the order of calls decides the overlap.
    if (side == 1) tile.ZOrder(0);
    if (side == 3) tile.ZOrder(1);
    seat.Slot[k].SlotState = SlotConcealed;
    seat.Slot[k].ImageIndex = image;
}
