#include "table/flower_replacement.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "table/replacement_draw.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/word_bubbles.h"
#include "window/anigif/gif_frame.h"
#include "window/main_form.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// Byte 16 of command 8 for a flower that completes a flower gang.
constexpr uint8_t kFlowerGangByte = 1;

bool IsDragon(int16_t flower) {
    return flower >= kFlowerRedDragon && flower <= kFlowerWhiteDragon;
}

// The code a flower number stands for: a flower's own code, a dragon's honour code, 0 none.
int16_t CodeOf(int16_t flower) {
    if (flower >= 1 && flower <= 8) return flower;
    if (IsDragon(flower)) return static_cast<int16_t>(0x10 + flower - 4);
    return 0;
}

// The slot of the tile that is laid: for the own seat the first concealed slot holding the
// flower, for another seat its last concealed slot; -1 none. A watched seat whose tiles were not
// told lays its last tile too, as the other seats do.
int FlowerSlot(const Client& c, int side, int16_t flower) {
    const SeatRecord& seat = c.table.custom[side];
    const int first = seat.FirstConcealed, count = seat.ConcealedCount;
    if (count <= 0) return -1;
    const int last = first + count - 1;
    if (side != 0) return last;
    const int16_t code = CodeOf(flower);
    if (code == 0) return -1;
    for (int j = first; j < first + count; ++j)
        if (seat.Slot[j].Code == code) return j;
    return seat.Slot[last].Code == 0 ? last : -1;
}

}  // namespace

void LayNextFlower(Client& c, int side, int16_t image, int16_t code) {
    TableState& t = c.table;
    const ScreenScale scale = ScaleOf(c);
    const TileExtent size = ScaledTileSize(TileSize::Flower, side, scale);
    const int n = ++t.FlowerCount[side];
    const TablePlace at = FlowerPlace(side, n, HandOriginOf(t.custom[side]), size, scale);
    plat::Image& tile = c.main.MJ_Image[image];
    tile.SetVisible(false);
    tile.Move(at.left, at.top, size.width, size.height);
    if (code != 0) SetTilePicture(c, image, TilePicture(side, code));
    tile.SetVisible(true);
    if (side != 1) tile.ZOrder(0);
}

int16_t FlowerNumber(uint8_t code) {
    const int suit = code >> 4, rank = code & 15;
    if (suit == 0 && rank >= 1 && rank <= 8) return static_cast<int16_t>(rank);
    if (suit == 1 && rank >= 5 && rank <= 7) return static_cast<int16_t>(rank + 4);
    return 0;
}

void OnFlowerReplaced(Client& c, const Packet& packet) {
    const int side = ViewSide(c, packet[8]);
    if (side < 0) return;
    RunGuarded(c, "OnFlowerReplaced", [&] {
        const FlowerBubble bubble =
            packet[16] == kFlowerGangByte ? FlowerBubble::Gang : FlowerBubble::Replaced;
        PlaceFlower(c, side, kFlowerFromHand, FlowerNumber(packet[13]), bubble);
        DrawReplacementTile(c, side, packet[15]);
    });
}

void PlaceFlower(Client& c, int side, int16_t kind, int16_t flower, FlowerBubble bubble) {
    TableState& t = c.table;
    if (side >= 1 && side <= 3) {
        const bool gang = bubble == FlowerBubble::Gang;
        const auto& ids = gang ? c.win.FlowerBubblePictureIdsAlt : c.win.FlowerBubblePictureIds;
        ShowActionWord(c, side, ids[side - 1]);
    }
    if (IsOn(c.win.ActionSoundOn)) PlaySound(c, VoicePrefix(c, side) + "08.wav", false);
    StoreTileSizes(c, TileSize::Flower);
    if (kind != kFlowerFromHand) return;

    const int slot = FlowerSlot(c, side, flower);
    if (slot < 0) return;
    SeatRecord& seat = t.custom[side];
    LayNextFlower(c, side, seat.Slot[slot].ImageIndex, CodeOf(flower));
    if (side == 0) {
        // The own tiles after the flower close up: slots move down and keep the row's top.
        const int last = seat.FirstConcealed + seat.ConcealedCount - 1;
        for (int j = slot + 1; j <= last; ++j) {
            c.main.MJ_Image[seat.Slot[j].ImageIndex].SetTop(seat.HandY);
            seat.Slot[j - 1] = seat.Slot[j];
        }
    }
    --seat.ConcealedCount;
}
