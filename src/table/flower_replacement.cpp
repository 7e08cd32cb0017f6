#include "table/flower_replacement.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "table/replacement_draw.h"
#include "table/tile_model.h"
#include "table/word_bubbles.h"
#include "window/sound.h"

namespace {

constexpr uint8_t kFlowerGang = 1;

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
// flower, for another seat its last concealed slot; -1 none.
int FlowerSlot(const Client& c, int side, int16_t flower) {
    const SeatRecord& seat = c.table.custom[side];
    const int first = seat.FirstConcealed, count = seat.ConcealedCount;
    if (count <= 0) return -1;
    if (side != 0) return first + count - 1;
    const int16_t code = CodeOf(flower);
    if (code == 0) return -1;
    for (int j = first; j < first + count; ++j)
        if (seat.Slot[j].Code == code) return j;
    return -1;
}

// Lays the image at place p of layer l of the side's flower area, at the flower size.
void LayInFlowerArea(Client& c, int side, int16_t image, int16_t flower, int p, int l) {
    const TableState& t = c.table;
    const SeatRecord& seat = t.custom[side];
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    const float hx = seat.HandX, hy = seat.HandY;
    const float w = t.TileWidth[side], h = t.TileHeight[side];
    float left = 0, top = 0;
    switch (side) {
        case 0:
            left = hx - 10 * sx + p * w;
            top = hy + 29 * sy - 22 * l * sy;
            break;
        case 1:
            left = hx - 5 * p * sx;
            top = hy - 26 * sy - 17 * l * sy + p * (h - 17 * sy);
            break;
        case 2:
            left = hx + 8 * sx - p * w;
            top = hy - 16 * l * sy;
            break;
        default:
            left = hx + 10 * sx + 5 * p * sx;
            top = hy + 36 * sy - 19 * l * sy - (2 - p) * (h - 17 * sy);
            break;
    }
    plat::Image& tile = c.main.MJ_Image[image];
    tile.SetVisible(false);
    tile.Move(left, top, w, h);
    const int16_t code = CodeOf(flower);
    if (code != 0) SetTilePicture(c, image, TilePicture(side, code));
    tile.SetVisible(true);
    if (side != 1) tile.ZOrder(0);
}

}  // namespace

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
        PlaceFlower(c, side, kFlowerFromHand, FlowerNumber(packet[13]));
        DrawReplacementTile(c, side, packet[15]);
    });
}

void PlaceFlower(Client& c, int side, int16_t kind, int16_t flower) {
    TableState& t = c.table;
    if (side >= 1 && side <= 3) {
        const bool gang = c.net.Msg[16] == kFlowerGang;
        const auto& ids = gang ? c.win.FlowerBubblePictureIdsAlt : c.win.FlowerBubblePictureIds;
        ShowActionWord(c, side, ids[side - 1]);
    }
    if (IsOn(c.win.ActionSoundOn)) PlaySound(c, VoicePrefix(c, side) + "08.wav", false);
    StoreTileSizes(c, TileSize::Flower);
    if (kind != kFlowerFromHand) return;

    const int slot = FlowerSlot(c, side, flower);
    if (slot < 0) return;
    SeatRecord& seat = t.custom[side];
    const int n = ++t.FlowerCount[side];
    // Three places side by side, each layer of three over the one before.
    const int x = n % 3 == 1 ? n / 3 + 1 : (n % 3 == 2 ? n / 3 + 7 : n / 3 + 12);
    const int p = x <= 6 ? 0 : (x <= 12 ? 1 : 2);
    const int l = x - (p == 0 ? 1 : (p == 1 ? 7 : 13));
    LayInFlowerArea(c, side, seat.Slot[slot].ImageIndex, flower, p, l);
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
