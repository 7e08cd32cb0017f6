#include "dispatch/tile_flow.h"

#include <array>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/seat_bits.h"
#include "props/prop_host.h"
#include "restore/spectator.h"
#include "session/tick_counts.h"
#include "table/apply_claim.h"
#include "table/draw_tiles.h"
#include "table/flower_replacement.h"
#include "table/reveal_tiles.h"
#include "table/show_discard.h"
#include "video/peer_video.h"
#include "window/pictures.h"
#include "window/sound.h"

namespace {

// Command 2's value 0: the discard carries a penalty for the discarder, or for the seat before.
constexpr int16_t kPenaltyBefore = 3;
constexpr int16_t kPenaltyDiscarder = 4;
// Command 15: the wall tiles made known, from byte 16.
constexpr int kWallPeekAt = 16;
constexpr int kWallPeekMax = 5;
constexpr int kWallImages = 144;
constexpr int32_t kFullVolume = 3000;

bool Spectating(const Client& c) {
    return IsOn(c.net.SpectatorMode);
}

// Deal and draw: n tiles for the seat, the codes as the values carry them.
void Draw(Client& c, uint8_t n) {
    MessageRecord& info = c.net.info;
    if (Spectating(c)) {
        SpectatorDrawTiles(c, info.seat, n, info.value);
        return;
    }
    std::array<int16_t, 4> values{info.value[0], info.value[1], info.value[2], info.value[3]};
    DrawTiles(c, info.seat, n, values);
    for (int i = 0; i < 4; ++i)
        info.value[i] = values[i];
}

// The penalty bubble beside the seat that pays; the own seat gets none.
void ShowPenaltyBubble(Client& c, int16_t kind) {
    MainForm& m = c.main;
    int d = RelativeSide(c.table.custom[0].SeatBit, c.net.info.seat);
    if (kind == kPenaltyBefore) d = (d + 3) % 4;
    if (d == 0) return;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    plat::Image& bubble = m.tsSpeak[d - 1];
    switch (d) {
        case 1:
            bubble.Move(8 * sx, 330 * sy);
            break;
        case 2:
            bubble.Move(m.Tou[2].Left() + 0.8f * m.Tou[2].Width(), 110 * sy);
            break;
        default:
            bubble.Move(936 * sx, 330 * sy);
            break;
    }
    LoadGifResource(c, c.win.ActionBubblePictureIds[d - 1], "GIF", bubble);
    m.Speak[d - 1].SetVisible(false);
    bubble.ZOrder(0);
    bubble.SetVisible(true);
    c.net.TickFlag[SlotClaimWord] = On;
    ResetTickCount(c, SlotClaimWord);
    c.table.BubbleSide = static_cast<int16_t>(d - 1);
}

// The first command 15 of a hand lets the player peek at up to five wall tiles: the next two
// replacement draws from the back and the next normal draws from the front.
void SetWallPeek(Client& c) {
    DispatchState& d = c.dispatch;
    if (d.WallPeekCount != 0) return;
    for (int i = 0; i < kWallPeekMax; ++i) {
        d.WallPeekTiles[i] = c.net.Msg[kWallPeekAt + i];
        if (d.WallPeekTiles[i] != 0) ++d.WallPeekCount;
    }
    const int back = c.table.WallBack, front = c.table.WallFront;
    d.WallPeekImages[0] = static_cast<int16_t>(back);
    d.WallPeekImages[1] =
        static_cast<int16_t>(back % 2 == 0 ? (back + 1) % kWallImages : (back + 141) % kWallImages);
    for (int i = 2; i < d.WallPeekCount; ++i)
        d.WallPeekImages[i] = static_cast<int16_t>((front + i - 2) % kWallImages);
}

}  // namespace

void HandleDealTiles(Client& c) {
    c.video->Deal();
    c.props->Deal();
    c.table.DiscardTaken = 0;
    if (c.win.ActionSoundOn == On) {
        PlaySound(c, c.win.SoundTable[kSoundDeal], false);
        SetSoundVolume(c, kFullVolume);
    }
    Draw(c, 4);
}

void HandleDrawTile(Client& c) {
    c.dispatch.KoupaiShown = 0;
    c.net.TickFlag[SlotReadyCountdown] = 0;
    Draw(c, 1);
}

void HandleDiscard(Client& c) {
    MessageRecord& info = c.net.info;
    c.video->Discard();
    if (c.win.ActionSoundOn != 0) PlaySound(c, c.win.SoundTable[kSoundDiscard], false);
    info.seat &= 0xF;
    c.dispatch.LastDiscarderSeat = info.seat;
    if (Spectating(c)) {
        SpectatorDiscard(c, info.seat, info.value[3], c.table.PendingDiscardImage);
        return;
    }
    ShowDiscard(c, info.seat, info.value[3], c.table.PendingDiscardImage);
    if (info.value[0] == kPenaltyBefore || info.value[0] == kPenaltyDiscarder)
        ShowPenaltyBubble(c, info.value[0]);
}

void HandleClaim(Client& c) {
    MessageRecord& info = c.net.info;
    if (Spectating(c)) {
        plat::CheckedArray<int16_t, 3> tiles{info.value[1], info.value[2], info.value[3]};
        SpectatorClaim(c, info.value[0], info.seat, tiles);
        return;
    }
    std::array<int16_t, 3> tiles{info.value[1], info.value[2], info.value[3]};
    ApplyClaim(c, info.value[0], info.seat, tiles, c.net.Msg[kClaimFlaggedAt]);
}

void HandleFlowerReplaced(Client& c) {
    const Packet copy = c.net.Msg;
    OnFlowerReplaced(c, copy);
}

void HandleRevealTiles(Client& c) {
    MessageRecord& info = c.net.info;
    info.seat &= 0xF;
    const std::array<int16_t, 4> values{info.value[0], info.value[1], info.value[2], info.value[3]};
    RevealSeatTiles(c, info.seat, values);
    SetWallPeek(c);
}
