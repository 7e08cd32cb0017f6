/*
 * Carries one announced claim through to the table: it works out the claimer's view side, shows
 * the frame for another seat, plays win animations, runs the branch for the action and then layers
 * the claimer's row. The steps share one AnnouncedClaim, whose skipFailures setting decides how a
 * failing step is treated. The order matters, because the animations read the win counts set
 * before them, and the row is walked by slot bounds that a meld branch may have moved.
 */
#include "table/apply_claim.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/seat_bits.h"
#include "table/announced_claim.h"
#include "table/announced_gang.h"
#include "table/announced_hu.h"
#include "table/announced_peng.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "table/word_bubbles.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// The claim word (an ActionWordPictureIds entry) and the voice code of each claim.
struct ClaimWord {
    int16_t action;
    int word;
    const char* voice;
};
constexpr ClaimWord kClaimWords[] = {
    {ClaimTing, 0, "01"},          {ClaimPeng, 1, "02"},      {ClaimExposedGang, 2, "03"},
    {ClaimConcealedGang, 3, "03"}, {ClaimAddedGang, 6, "03"}, {ClaimHu, 7, "09"},
};

// Null for an action outside the table, such as a pass; the frame then shows no word and builds no
// voice name.
const ClaimWord* WordOf(int16_t action) {
    for (const ClaimWord& w : kClaimWords)
        if (w.action == action) return &w;
    return nullptr;
}

// Another seat's claim: its bubble with the claim word, its voice, and the two-second hide.
void ShowClaimFrame(Client& c, const AnnouncedClaim& claim) {
    MainForm& m = c.main;
    const int side = claim.side;
    if (claim.action > ClaimPass) {
        plat::Image& bubble = m.Speak[side - 1];
        PlaceWordBubble(c, bubble, side);
        // The word is placed from the bubble's own position and size, so the bubble must be placed
        // first: top 100 and height 50 put the word at 112.
        m.Words.SetTop(bubble.Top() + 0.24f * bubble.Height());
        m.Words.SetLeft(bubble.Left() + 0.17f * bubble.Width());
        bubble.SetVisible(true);
        m.Words.SetVisible(true);
        bubble.ZOrder(0);
        m.Words.ZOrder(0);
    }
    const ClaimWord* word = WordOf(claim.action);
    if (word) {
        claim.Run(
            [&] { LoadGifResource(c, c.win.ActionWordPictureIds[word->word], "GIF", m.Words); });
    }
    std::string voice;
    if (word && IsOn(c.win.ActionSoundOn)) {
        claim.Run([&] {
            voice = VoicePrefix(c, side) + word->voice;
            const AnnouncedHu& hu = claim.hu;
            // A hu voice has a second part: when the low four bits of b13 are 2, the name ends in
            // "0904.wav".
            if (claim.action == ClaimHu) voice += HuVoiceSuffix(hu.b13, hu.b14, hu.b15);
            voice += ".wav";
        });
    }
    // Must be set before PlayWinAnimations, which compares it with HuCount.
    claim.Run([&] {
        if (claim.action == ClaimHu) c.table.MultiWinCount = MultiWinCountOf(claim.hu.b15);
    });
    // A claim without a voice plays the empty name, which ends the sound before it.
    if (IsOn(c.win.ActionSoundOn)) claim.Run([&] { PlaySound(c, voice, false); });
    claim.Run([&] { RestartBubbleHide(c, side); });
    for (int other = 1; other <= 3; ++other) {
        claim.Run([&] {
            // The claimer's own bubble stays, while tsSpeak is hidden for all three seats.
            if (other != side) m.Speak[other - 1].SetVisible(false);
            m.tsSpeak[other - 1].SetVisible(false);
        });
    }
}

// Ting: the seat's mark; the row is laid face down by the tail.
void ApplyTing(Client& c, const AnnouncedClaim& claim) {
    c.main.imgTing[claim.side].SetVisible(true);
    if (claim.side == 0) c.turn.OwnTing = On;
}

// The claimer's concealed row after every claim: another seat's ting lays it face down, and the
// left and right rows are layered again with a claim bubble kept over them.
void LayerClaimerRow(Client& c, const AnnouncedClaim& claim) {
    const int side = claim.side;
    if (side == 0) return;
    TableState& t = c.table;
    MainForm& m = c.main;
    const SeatRecord& seat = t.custom[side];
    const bool ting = claim.action == ClaimTing;
    for (int k = seat.FirstConcealed; k < seat.FirstConcealed + seat.ConcealedCount; ++k) {
        const int16_t image = seat.Slot[k].ImageIndex;
        // The top row needs no layering, so only a ting changes its pictures.
        if (side == 2) {
            if (ting) SetTilePicture(c, image, LyingBack(2));
            continue;
        }
        plat::Image& tile = m.MJ_Image[image];
        if (ting) {
            SetTilePicture(c, image, LyingBack(side));
            tile.Move(tile.Left(), tile.Top(), t.TileWidth[side], t.TileHeight[side]);
        }
        // Going up the slots, each right-hand tile comes to the front and covers the one before
        // it, while each left-hand tile goes to the back, under the one before it.
        tile.ZOrder(side == 1 ? 0 : 1);
    }
    // Bringing the right row forward would cover the bubble, so the bubble is raised again, and
    // the word after it to stay on top.
    if (side != 2 && m.Speak[side - 1].Visible()) {
        m.Speak[side - 1].ZOrder(0);
        m.Words.ZOrder(0);
    }
}

}  // namespace

void ApplyClaim(Client& c, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles,
                int16_t flagged, const AnnouncedHu& hu) {
    const int side = ViewSide(c, seatBit);
    if (side < 0) return;
    RunGuarded(c, "ApplyClaim", [&] {
        TableState& t = c.table;
        StoreTileSizes(c, TileSize::Flower);
        // Adding 4 keeps the difference from going negative: indexes 1 for the discarder and 3 for
        // the claimer give (1 + 4 - 3) % 4 = 2, and a peng then turns its middle tile face down.
        t.DiscarderOffset =
            static_cast<uint8_t>((BitIndex(c.hand.LastDiscarderSeat) + 4 - BitIndex(seatBit)) % 4);
        // Counted before the animations, since the cannon plays only when HuCount equals
        // MultiWinCount.
        if (action == ClaimHu) ++t.HuCount;

        AnnouncedClaim claim{action, side, tiles, flagged, hu, side != 0};
        if (side != 0) ShowClaimFrame(c, claim);
        PlayWinAnimations(c, claim);
        // From here a failing step is no longer skipped but reaches RunGuarded, as a half-laid
        // meld would leave slots and images apart.
        claim.skipFailures = false;

        switch (action) {
            case ClaimTing:
                ApplyTing(c, claim);
                break;
            case ClaimPeng:
                ApplyPeng(c, claim);
                break;
            case ClaimExposedGang:
            case ClaimConcealedGang:
            case ClaimAddedGang:
                ApplyGang(c, claim);
                break;
            case ClaimHu:
                ApplyHu(c, claim);
                break;
            default:
                break;
        }
        LayerClaimerRow(c, claim);
    });
}
