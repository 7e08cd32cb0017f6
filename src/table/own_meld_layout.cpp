#include "table/own_meld_layout.h"

#include "client/client.h"
#include "platform/ui/controls.h"
#include "table/hand_row.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"

namespace {

// Moves an own row tile by a number of tile widths, keeping its top and size.
void Shift(Client& c, int16_t image, int slots) {
    plat::Image& tile = c.main.MJ_Image[image];
    tile.SetLeft(tile.Left() + static_cast<float>(slots * c.table.TileWidth[0]));
}

}  // namespace

void LayoutOwnPeng(Client& c, std::array<int16_t, 3>& tiles) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    const int m = own.MeldCursor, fc = own.FirstConcealed, cc = own.ConcealedCount;

    StoreTileSize(c, TileSize::Flower, 0);
    const TileExtent size = StoredTileSize(c, 0);
    for (int k = 2; k >= 0; --k) {
        const int16_t image = own.Slot[m - k].ImageIndex;
        // The staged discard's image may be none: that tile has nothing to lay.
        if (image < 0) continue;
        plat::Image& tile = c.main.MJ_Image[image];
        const TablePlace at =
            MeldPlace(0, MeldPlaceOfSlot(own, 0, m - k), HandOriginOf(own), size, ScaleOf(c));
        tile.Move(at.left, at.top, size.width, size.height);
        const int picture =
            k == t.DiscarderOffset - 1 ? LyingBack(0) : TilePicture(0, tiles[2 - k] & 0xFF);
        SetTilePicture(c, image, picture);
        tile.ZOrder(0);
    }

    StoreTileSize(c, TileSize::Hand, 0);
    tiles[0] = static_cast<int16_t>(tiles[0] & 0xFF);
    int g = 0;
    for (int i = fc; i <= fc + cc - 2; ++i) {
        if (own.Slot[i].Code == own.Slot[i + 1].Code && own.Slot[i].Code == tiles[0]) {
            g = i;
            break;
        }
    }
    // The tiles before the pair move two slots on, then the whole row one.
    for (int i = g + 1; i >= fc + 2; --i) {
        own.Slot[i] = own.Slot[i - 2];
        Shift(c, own.Slot[i].ImageIndex, 2);
    }
    for (int i = fc + cc; i >= fc + 3; --i) {
        own.Slot[i] = own.Slot[i - 1];
        Shift(c, own.Slot[i].ImageIndex, 1);
    }
}
