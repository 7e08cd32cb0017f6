#include "autoplay/timeout_move.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "dispatch/turn.h"
#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "table/claim_count.h"
#include "table/discard_blink.h"
#include "table/hand_row.h"
#include "table/own_hand_input.h"
#include "table/seat_slots.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_offer.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// The discard the client makes for the player carries this mark over the tile code.
constexpr int16_t kAutoDiscardMark = 0x4000;
constexpr int16_t kTileCodeMask = 0xFFF;
// The discard size of the own side, in design pixels.
constexpr double kDiscardWidth = 36;
constexpr double kDiscardHeight = 50;

MessageRecord OwnRecord(const Client& c, int16_t cmd, int16_t value0, int16_t value3) {
    MessageRecord rec;
    rec.cmd = cmd;
    rec.seat = c.table.custom[0].SeatBit;
    rec.value = {value0, 0, 0, value3};
    return rec;
}

// Whether the own hand holds the tiles of a discard turn; flagged tiles count four times.
bool DiscardDue(const Client& c) {
    const TableState& t = c.table;
    const int s = 4 * t.FlaggedTileCount + t.custom[0].ConcealedCount - t.FlaggedTilesUsed[0] - 2;
    return s % 3 == 0;
}

// The last concealed slot of the own hand, checked before anything is sent: a slot, an image and
// a tile that the table can show.
const TileSlot& LastConcealed(const Client& c) {
    const SeatRecord& own = c.table.custom[0];
    const int k = own.FirstConcealed + own.ConcealedCount - 1;
    if (k < 0 || k >= kSeatSlots)
        throw plat::RuntimeError(plat::RuntimeError::kSubscriptOutOfRange,
                                 "subscript out of range");
    const TileSlot& slot = own.Slot[k];
    if (slot.ImageIndex < 0 || slot.ImageIndex >= kTileImages)
        throw plat::RuntimeError(plat::RuntimeError::kSubscriptOutOfRange,
                                 "subscript out of range");
    if (TilePicture(0, slot.Code) < 0) throw plat::RuntimeError("invalid tile code");
    return slot;
}

void Move(Client& c) {
    MainForm& m = c.main;
    const TableState& t = c.table;
    const bool discard = DiscardDue(c);
    const TileSlot* slot = discard ? &LastConcealed(c) : nullptr;

    IdleClaimButtons(c, true);
    for (int i = 0; i < 5; ++i) {
        m.Gang[i].SetEnabled(false);
        m.Gang[i].SetVisible(false);
    }
    SendPassOnce(c);
    if (slot == nullptr) return;

    EndDiscardWait(c);
    SetTileSize(c, 0, ScaledInt(kDiscardWidth, c.win.ScreenScaleX),
                ScaledInt(kDiscardHeight, c.win.ScreenScaleY));
    const int16_t code = slot->Code;
    SendCommand(c, OwnRecord(c, CmdDiscard, 0,
                             static_cast<int16_t>((code & kTileCodeMask) | kAutoDiscardMark)));
    SetLatestDiscard(c, slot->ImageIndex, 0);
    SetTilePicture(c, slot->ImageIndex, TilePicture(0, code));
    // Centred by the size the tile had in the hand, then given its discard size.
    plat::Image& tile = m.MJ_Image[slot->ImageIndex];
    const double pixels = plat::kTwipsPerPixel;
    const TablePlace at =
        MiddlePlace(m.Pic1.Width() / pixels, m.Pic1.Height() / pixels, tile.Width(), tile.Height());
    tile.Move(at.left, at.top, t.TileWidth[0], t.TileHeight[0]);
    tile.ZOrder(1);
    tile.SetVisible(true);
    AddToRow(c, 0, -1);
}

}  // namespace

void TimeoutMove(Client& c) {
    RunGuarded(c, "TimeoutMove", [&] { Move(c); });
}
