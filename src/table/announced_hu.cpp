#include "table/announced_hu.h"

#include "client/client.h"
#include "connection/waits.h"
#include "platform/core/errors.h"
#include "platform/ui/picture.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/main_form.h"
#include "window/record_window_style.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

uint8_t Low(uint8_t b) {
    return b & 15;
}
uint8_t High(uint8_t b) {
    return b >> 4;
}

// The bytes of a picture resource; a missing one is a run-time error, as reading it would be.
std::span<const uint8_t> ResourceBytes(int32_t id) {
    std::optional<std::span<const uint8_t>> bytes = FindResource("GIF", id);
    if (!bytes) {
        throw plat::RuntimeError(plat::RuntimeError::kResourceNotFound,
                                 "no picture resource " + std::to_string(id));
    }
    return *bytes;
}

// One run of a win animation in the middle of the table, over its backdrop and every tile.
void PlayWinAnimation(Client& c, const AnnouncedClaim& claim, int32_t id) {
    MainForm& m = c.main;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    const float left = 400 * sx, top = 260 * sy, width = 225 * sx, height = 225 * sy;
    claim.Run([&] { m.Img_bg.Move(left, top, width, height); });
    claim.Run([&] {
        m.bombPlayer.SetVisible(false);
        m.bombPlayer.Move(left, top, width, height);
    });
    claim.Run([&] {
        m.bombPlayer.LoadAnimatedGIF_Array(ResourceBytes(id));
        m.bombPlayer.SetLoops(1);
    });
    claim.Run([&] {
        m.Img_bg.ZOrder(0);
        m.bombPlayer.ZOrder(0);
    });
    claim.Run([&] { WaitMilliseconds(c, 100); });
    claim.Run([&] {
        m.Img_bg.SetVisible(true);
        m.bombPlayer.SetVisible(true);
    });
}

// A seat's name and lists on the result board: red for the winner; black lists and the light
// name of a seat that did not win for the others.
void ColourSide(Client& c, int side, bool winner) {
    ScoreForm& s = c.Score;
    s.ID[side].SetForeColor(winner ? records::kWinnerListText : records::kNotWinnerName);
    s.State[side].SetForeColor(winner ? records::kWinnerListText : records::kListText);
    s.State[side + 4].SetForeColor(winner ? records::kWinnerListText : records::kListText);
}

}  // namespace

AnnouncedHu AnnouncedHuOf(const Packet& msg) {
    return {msg[13], msg[14], msg[15]};
}

std::string HuVoiceSuffix(uint8_t b13, uint8_t b14, uint8_t b15) {
    if (Low(b13) == 2) return "04";
    if (Low(b13) == 1) return "05";
    if (Low(b14) > 0) return "0" + std::to_string(Low(b14) + 1);
    if (High(b14) == 1) return "10";
    if (High(b15) == 2) return "01";
    if (High(b15) == 3) return "07";
    if (High(b15) == 4) return "08";
    if (Low(b15) == 5) return "09";
    if (Low(b15) == 8) return "11";
    return "";
}

int16_t MultiWinCountOf(uint8_t b15) {
    if (b15 == 6) return 2;
    if (b15 == 7) return 3;
    return 0;
}

int32_t SpecialWinAnimation(uint8_t b15, int16_t meatBunChoice) {
    if (b15 == 8) return kGangTileTaken;
    if (b15 >= 128) return meatBunChoice != 0 ? kMeatBun : kVegetableBun;
    return 0;
}

void PlayWinAnimations(Client& c, const AnnouncedClaim& claim) {
    const TableState& t = c.table;
    if (claim.action == ClaimHu) {
        const int32_t special = SpecialWinAnimation(claim.hu.b15, c.settle.MeatBunChoice);
        if (special != 0) PlayWinAnimation(c, claim, special);
    }
    if (t.MultiWinCount >= 1 && t.HuCount == t.MultiWinCount)
        PlayWinAnimation(c, claim, kCannonTwoShots - 2 + t.MultiWinCount);
}

void ApplyHu(Client& c, const AnnouncedClaim& claim) {
    const TableState& t = c.table;
    if (t.WinnerSide >= 0) return;
    for (int side = 0; side < 4; ++side)
        ColourSide(c, side, false);
    SetWinnerSide(c, claim.side);
    ColourSide(c, claim.side, true);
    if (claim.side != 0) return;

    StoreTileSize(c, TileSize::Hand, 0);
    const SeatRecord& own = t.custom[0];
    if ((own.ConcealedCount - t.FlaggedTilesUsed[0] - 2) % 3 == 0) return;  // won on the own draw
    // Won on a discard: it stands after the own row with its face. No discard image, no move.
    const int16_t discard = t.PendingDiscardImage;
    if (discard < 0) return;
    const int16_t w = t.TileWidth[0], h = t.TileHeight[0];
    const plat::Image& last =
        c.main.MJ_Image[own.Slot[own.FirstConcealed + own.ConcealedCount - 1].ImageIndex];
    c.main.MJ_Image[discard].Move(last.Left() + w, own.HandY, w, h);
    SetTilePicture(c, discard, TilePicture(0, t.PendingDiscard));
}

void SetWinnerSide(Client& c, int side) {
    c.table.WinnerSide = static_cast<int16_t>(side);
}
