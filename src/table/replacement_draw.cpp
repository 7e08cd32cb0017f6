/*
 * Moves the tile image at the back end of the wall into a seat's concealed row, lays the row again
 * and steps WallBack on. The image number is read before that step, and the count is raised before
 * the row is laid, because the layout takes the last concealed slot for the drawn tile.
 * LastDrawSide is only read here: unless it already names this side, the layout puts the new tile
 * in its plain row place.
 */
#include "table/replacement_draw.h"

#include "client/client.h"
#include "platform/ui/controls.h"
#include "table/hand_row.h"
#include "table/sort_hand.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/anigif/frame_strip.h"
#include "window/main_form.h"

namespace {

// The back end after a replacement draw. The sums are compared as they are, not round the ring.
void StepBackAfterReplacement(TableState& t) {
    const int b = t.WallBack;
    if (b % 2 == 0) {
        t.WallBack = static_cast<int16_t>((b + 1) % kTileImages);
        // With both ends on 40, the back has taken 40 and gone on to 41, so the front follows it
        // there.
        if (t.WallFront + 1 == t.WallBack) t.WallFront = t.WallBack;
    } else {
        // An odd image is the lower tile and ends its stack, so the next one is the upper tile one
        // stack back: 41 gives 38, and 1 goes round to kTileImages - 2.
        t.WallBack = static_cast<int16_t>((b + kTileImages - 3) % kTileImages);
    }
    if (t.WallBack + 1 == t.WallFront) t.WallBack = t.WallFront;
}

}  // namespace

void DrawReplacementTile(Client& c, int side, int16_t tile) {
    TableState& t = c.table;
    SeatRecord& seat = t.custom[side];
    const int k = seat.FirstConcealed + seat.ConcealedCount;
    // No room left in the row: the tile is not laid rather than written past the slots.
    if (k < 0 || k >= kSeatSlots) return;
    ++seat.ConcealedCount;
    StoreTileSizes(c, TileSize::Hand);
    const int16_t image = t.WallBack;
    if (side == 0) {
        const int16_t code = static_cast<int16_t>(tile & 0xFF);
        seat.Slot[k] = TileSlot{SlotConcealed, code, image};
        plat::Image& drawn = c.main.MJ_Image[image];
        drawn.SetVisible(false);
        const TablePlace at = DrawnTilePosition(c, 0, k, DrawnFrom::Back);
        drawn.Move(at.left, seat.HandY, t.TileWidth[0], t.TileHeight[0]);
        SetTilePicture(c, image, TilePicture(4, code));
        drawn.SetVisible(true);
        drawn.ZOrder(0);
        // With 14 tiles (14 - 2) % 3 is 0, so only the first 13 are sorted; with 13 the remainder
        // is 2 and all are.
        int16_t m = seat.ConcealedCount;
        // A hand at discard size keeps its new tile last.
        if ((m - 2) % 3 == 0) --m;
        SortHand(c, 0, m);
    } else {
        LayHiddenTile(c, side, k, image, DrawnTilePosition(c, side, k, DrawnFrom::Back));
    }
    LayoutHandAfterDraw(c, side);
    // Has to follow the layout, which on the left side brings each tile of the row to the front.
    if (side != 0 && c.main.tsSpeak[side - 1].Visible()) c.main.tsSpeak[side - 1].ZOrder(0);
    StepBackAfterReplacement(t);
}

void LayoutHandAfterDraw(Client& c, int side) {
    StoreTileSizes(c, TileSize::Hand);
    if (side < 0 || side > 3) return;
    TableState& t = c.table;
    const SeatRecord& seat = t.custom[side];
    const int first = seat.FirstConcealed, last = first + seat.ConcealedCount - 1;
    for (int i = first; i <= last; ++i) {
        plat::Image& tile = c.main.MJ_Image[seat.Slot[i].ImageIndex];
        const bool drawn = i == last && t.LastDrawSide == side;
        const TablePlace at =
            drawn ? DrawnTilePosition(c, side, i, DrawnFrom::Back) : HandRowPosition(c, side, i);
        switch (side) {
            case 0:
                tile.SetLeft(at.left);
                break;
            case 2:
                if (drawn) {
                    tile.Move(at.left, at.top);
                } else {
                    tile.Move(at.left, at.top, t.TileWidth[2], t.TileHeight[2]);
                }
                break;
            default:
                tile.Move(at.left, at.top);
                // The left column grows downward with each tile in front of the one before; the
                // right column grows upward with each tile behind it.
                tile.ZOrder(side == 1 ? 0 : 1);
                break;
        }
    }
}
