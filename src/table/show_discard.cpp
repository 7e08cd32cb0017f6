/*
 * Announces a discard and, for another seat, takes the last tile image of its concealed row, shows
 * it face up in the middle of the table and shortens the row by one. PendingDiscard,
 * PendingDiscardImage and DiscarderSide keep the result, which the hand-end reveal reads when a
 * winner took the discard. A code of 0 is stored and nothing more happens.
 */
#include "table/show_discard.h"

#include "client/client.h"
#include "connection/lobby_link.h"
#include "connection/waits.h"
#include "platform/raster/surface.h"
#include "platform/ui/controls.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/sound.h"
#include "window/state.h"

void ShowDiscard(Client& c, uint8_t seatBit, int16_t code, int16_t) {
    const int side = ViewSide(c, seatBit);
    if (side < 0) return;
    TableState& t = c.table;
    t.PendingDiscard = code;
    if (code == 0) return;
    SleepSeconds(c, 0.05f);
    if (c.win.ActionSoundOn != 0) PlaySound(c, TileVoiceFile(c, side, code), false);
    t.DiscarderSide = static_cast<uint8_t>(side);
    RunGuarded(c, "ShowDiscard", [&] {
        if (side == 0) {
            t.JustPenged = 0;
            return;
        }
        StoreTileSize(c, TileSize::Wall, side);
        SeatRecord& seat = t.custom[side];
        // A seat with no concealed tile has nothing to show; no discard waits to be laid.
        if (seat.ConcealedCount <= 0) {
            t.PendingDiscardImage = -1;
            return;
        }
        // The face shown comes from `code`, not from this slot. With the first slot 3 and 5 tiles,
        // the image is taken from slot 7.
        const int16_t image = seat.Slot[seat.FirstConcealed + seat.ConcealedCount - 1].ImageIndex;
        t.PendingDiscardImage = image;
        SetTilePicture(c, image, TilePicture(side, code));
        plat::Image& tile = c.main.MJ_Image[image];
        const plat::PictureBox& table = c.main.Pic1;
        // Centred by the size the tile had in the hand, then given its pool size.
        const double pixels = plat::kTwipsPerPixel;
        const TablePlace at = MiddlePlace(table.Width() / pixels, table.Height() / pixels,
                                          tile.Width(), tile.Height());
        tile.Move(at.left, at.top, t.TileWidth[side], t.TileHeight[side]);
        tile.ZOrder(side == 3 ? 1 : 0);
        // Counted down only after the image is read, since the last slot is found from the old
        // count.
        --seat.ConcealedCount;
    });
}
