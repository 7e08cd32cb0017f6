/*
 * Carries the tile messages of a hand, from the deal through draws, discards and claims to the
 * reveal, on to the table's drawing code. Most handlers first stop or start what goes with the
 * move, such as video, sound or a countdown, and then split: a watched table goes to the spectator
 * procedures, a played one to the table's own. Deal and draw share one helper and differ in the
 * tile count, 4 or 1.
 */
#include "dispatch/tile_flow.h"

#include <array>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/seat_bits.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "props/prop_host.h"
#include "restore/spectator.h"
#include "restore/state.h"
#include "table/announced_hu.h"
#include "table/apply_claim.h"
#include "table/draw_tiles.h"
#include "table/flower_replacement.h"
#include "table/hand_course.h"
#include "table/reveal_tiles.h"
#include "table/show_discard.h"
#include "table/state.h"
#include "table/word_bubbles.h"
#include "video/peer_video.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// Command 2's value 0: the discard carries a penalty for the discarder, or for the seat before.
constexpr int16_t kPenaltyBefore = 3;
constexpr int16_t kPenaltyDiscarder = 4;
constexpr int32_t kFullVolume = 3000;

// Deal and draw: n tiles for the seat, the codes as the values carry them.
void Draw(Client& c, const MessageRecord& rec, uint8_t n) {
    // The spectator procedure takes the record's values as they are; the player's takes a plain
    // array of four, built below.
    if (Spectating(c)) {
        SpectatorDrawTiles(c, rec.seat, n, rec.value);
        return;
    }
    const std::array<int16_t, 4> values{rec.value[0], rec.value[1], rec.value[2], rec.value[3]};
    DrawTiles(c, rec.seat, n, values);
}

// The penalty bubble beside the seat that pays; the own seat gets none.
void ShowPenaltyBubble(Client& c, uint8_t seat, int16_t kind) {
    MainForm& m = c.main;
    int d = RelativeSide(c.table.custom[0].SeatBit, seat);
    // Adding 3 modulo 4 steps back one side: a discard from side 2 puts the bubble at side 1, one
    // from the own side 0 at side 3, and one from side 1 at side 0, which shows none.
    if (kind == kPenaltyBefore) d = (d + 3) % 4;
    if (d == 0) return;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    // The bubble arrays have no entry for the own side, so sides 1 to 3 use indexes 0 to 2.
    plat::Image& bubble = m.tsSpeak[d - 1];
    switch (d) {
        case 1:
            bubble.Move(8 * sx, 330 * sy);
            break;
        case 2:
            // This bubble follows the head picture, starting at 80% of its width; the other two
            // sit at fixed places scaled to the screen.
            bubble.Move(m.Tou[2].Left() + 0.8f * m.Tou[2].Width(), 110 * sy);
            break;
        default:
            bubble.Move(936 * sx, 330 * sy);
            break;
    }
    LoadGifResource(c, c.win.ActionBubblePictureIds[d - 1], "GIF", bubble);
    // The word bubble of the same side is hidden so that the two do not overlap.
    m.Speak[d - 1].SetVisible(false);
    bubble.ZOrder(0);
    bubble.SetVisible(true);
    RestartBubbleHide(c, d);
}

}  // namespace

void HandleDealTiles(Client& c, const MessageRecord& rec) {
    c.video->Deal(Spectating(c));
    c.props->Deal();
    // The deal is begun before any tile is drawn, so the four tiles below land in the new hand.
    BeginDeal(c);
    if (c.win.ActionSoundOn == On) {
        PlaySound(c, c.win.SoundTable[kSoundDeal], false);
        SetSoundVolume(c, kFullVolume);
    }
    Draw(c, rec, 4);
}

void HandleDrawTile(Client& c, const MessageRecord& rec) {
    // A drawn tile means that play is under way, so the wait for ready players ends here.
    DisableSlot(c, SlotReadyCountdown);
    Draw(c, rec, 1);
}

void HandleDiscard(Client& c, const MessageRecord& rec) {
    c.video->Discard(Spectating(c));
    if (c.win.ActionSoundOn != 0) PlaySound(c, c.win.SoundTable[kSoundDiscard], false);
    const uint8_t seat = rec.seat & 0xF;
    // Noted ahead of the split, so that a watched table knows the discarder too.
    NoteDiscarder(c, seat);
    if (Spectating(c)) {
        SpectatorDiscard(c, seat, rec.value[3], c.table.PendingDiscardImage);
        return;
    }
    ShowDiscard(c, seat, rec.value[3], c.table.PendingDiscardImage);
    // Reached for a played table only; other kinds in value 0 show no bubble.
    if (rec.value[0] == kPenaltyBefore || rec.value[0] == kPenaltyDiscarder)
        ShowPenaltyBubble(c, seat, rec.value[0]);
}

void HandleClaim(Client& c, const MessageRecord& rec, const Packet& msg) {
    if (Spectating(c)) {
        const plat::CheckedArray<int16_t, 3> tiles{rec.value[1], rec.value[2], rec.value[3]};
        SpectatorClaim(c, rec.value[0], rec.seat, tiles);
        return;
    }
    std::array<int16_t, 3> tiles{rec.value[1], rec.value[2], rec.value[3]};
    // The flag byte and the announced hu are read from the packet, as the record does not carry
    // them; a spectator's claim goes without them.
    ApplyClaim(c, rec.value[0], rec.seat, tiles, msg[kClaimFlaggedAt], AnnouncedHuOf(msg));
}

void HandleFlowerReplaced(Client& c, const Packet& msg) {
    // The call works on a local copy and so does not depend on the caller's packet staying
    // unchanged.
    const Packet copy = msg;
    OnFlowerReplaced(c, copy);
}

void HandleRevealTiles(Client& c, const MessageRecord& rec, const Packet& msg) {
    const std::array<int16_t, 4> values{rec.value[0], rec.value[1], rec.value[2], rec.value[3]};
    // The choice is made here and passed down, so the reveal itself need not ask whether the table
    // is watched.
    const OwnRowReveal own = Spectating(c) ? OwnRowReveal::SortedLarge : OwnRowReveal::Flat;
    RevealSeatTiles(c, rec.seat & 0xF, values, own);
    KeepWallPeek(c, msg);
}
