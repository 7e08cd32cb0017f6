/*
 * Rearranges the own seat's images and slots for a gang. The exposed and concealed layouts place
 * the three meld tiles first, since the fourth takes its position from the middle one, and then
 * close the row; the added gang only records its pending tile and closes the row. The tile size
 * stored for side 0 is shared state: flower size serves the meld, hand size the row.
 */
#include "table/own_gang_layout.h"

#include "client/client.h"
#include "platform/ui/controls.h"
#include "table/hand_row.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

plat::Image& ImageOf(Client& c, const TileSlot& slot) {
    return c.main.MJ_Image[slot.ImageIndex];
}

// Moves an own row tile by a number of tile widths, keeping its top and size.
void Shift(Client& c, const TileSlot& slot, int slots) {
    plat::Image& tile = ImageOf(c, slot);
    tile.SetLeft(tile.Left() + static_cast<float>(slots * c.table.TileWidth[0]));
}

// The meld tiles' left: meld slot j in the row shared with the concealed tiles.
float MeldLeft(const Client& c, int j) {
    const SeatRecord& own = c.table.custom[0];
    const TablePlace at = MeldPlace(0, MeldPlaceOfSlot(own, 0, j), HandOriginOf(own),
                                    StoredTileSize(c, 0), ScaleOf(c));
    return at.left;
}

// The fourth tile of a gang lies on the middle meld tile, 18 design pixels over the row.
void LayFourthTile(Client& c, int16_t image) {
    TableState& t = c.table;
    const SeatRecord& own = t.custom[0];
    // The meld fills slots MeldCursor - 2 to MeldCursor, so with a cursor of 5 the middle tile is
    // in slot 4. It must already stand in its final place.
    const plat::Image& middle = ImageOf(c, own.Slot[own.MeldCursor - 1]);
    const TablePlace at = OverMeldPlace(0, {middle.Left(), middle.Top()}, HandOriginOf(own),
                                        kFourthTileRise, ScaleOf(c));
    plat::Image& tile = c.main.MJ_Image[image];
    tile.Move(at.left, at.top, t.TileWidth[0], t.TileHeight[0]);
    tile.ZOrder(0);
}

}  // namespace

void LayoutOwnExposedGang(Client& c, int16_t s, const std::array<int16_t, 3>& tiles) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    const int m = own.MeldCursor, fc = own.FirstConcealed;
    const int face = TilePicture(0, tiles[2] & 0xFF);

    StoreTileSize(c, TileSize::Flower, 0);
    for (int k = 2; k >= 0; --k) {
        plat::Image& tile = ImageOf(c, own.Slot[m - k]);
        tile.Move(MeldLeft(c, m - k), own.HandY);
        // DiscarderOffset 1 turns the right tile, slot m, face down, and 3 the left one, slot m -
        // 2.
        SetTilePicture(c, own.Slot[m - k].ImageIndex,
                       k == t.DiscarderOffset - 1 ? LyingBack(0) : face);
    }
    LayFourthTile(c, t.PendingDiscardImage);
    SetTilePicture(c, t.PendingDiscardImage, t.DiscarderOffset == 2 ? LyingBack(0) : face);

    // Shift counts in the stored tile width, so the hand size must be back before the row moves.
    StoreTileSize(c, TileSize::Hand, 0);
    // The tiles before the gang move three slots right over it; those after it stay. Going
    // downwards reads each slot before it is overwritten: with fc 4 and s 6, slot 8 takes 5, then
    // 7 takes 4.
    for (int i = s + 2; i >= fc + 3; --i) {
        own.Slot[i] = own.Slot[i - 3];
        Shift(c, own.Slot[i], 3);
    }
}

void LayoutOwnConcealedGang(Client& c, int16_t s, const std::array<int16_t, 3>& tiles) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    const int m = own.MeldCursor, fc = own.FirstConcealed, cc = own.ConcealedCount;

    StoreTileSize(c, TileSize::Flower, 0);
    for (int k = 2; k >= 0; --k) {
        const TileSlot& slot = own.Slot[m - k];
        ImageOf(c, slot).Move(MeldLeft(c, m - k), own.HandY, t.TileWidth[0], t.TileHeight[0]);
        SetTilePicture(c, slot.ImageIndex, LyingBack(0));
    }
    // Read before the loops below overwrite slot s + 3.
    t.PendingDiscardImage = own.Slot[s + 3].ImageIndex;
    LayFourthTile(c, t.PendingDiscardImage);
    SetTilePicture(c, t.PendingDiscardImage, TilePicture(0, tiles[2] & 0xFF));

    StoreTileSize(c, TileSize::Hand, 0);
    for (int i = s + 3; i >= fc + 4; --i)
        own.Slot[i] = own.Slot[i - 4];
    // The gang gives up four hand tiles but the row start moves on by three, so everything steps
    // back one slot. Tiles before the gang end three slots on and those after it one slot back,
    // hence places are computed afresh from the slot number.
    for (int i = fc + 3; i <= fc + cc - 2; ++i) {
        own.Slot[i] = own.Slot[i + 1];
        const TablePlace at =
            HandRowPlace(0, RowPlace(own, i), HandOriginOf(own), t.TileWidth[0], 0, ScaleOf(c));
        ImageOf(c, own.Slot[i]).Move(at.left, at.top, t.TileWidth[0], t.TileHeight[0]);
    }
}

void LayoutOwnAddedGang(Client& c, int16_t s) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    const int fc = own.FirstConcealed, cc = own.ConcealedCount;
    // Both pending values are taken first, because the loop replaces slot s with its right
    // neighbour. If s is the last concealed slot, the loop does not run.
    t.PendingDiscardImage = own.Slot[own.MeldCursor - 2].ImageIndex;
    t.PendingDiscard = own.Slot[s].Code;

    StoreTileSize(c, TileSize::Hand, 0);
    for (int i = s; i <= fc + cc - 2; ++i) {
        own.Slot[i] = own.Slot[i + 1];
        Shift(c, own.Slot[i], -1);
    }
}
