/*
 * Turns the player's clicks into answers to an offered claim. A claim button or a right click on
 * the table first marks ActionState as handling, then sends a request or passes, and leaves the
 * state answered so that further clicks are ignored. The gang button may instead lead to choice
 * pictures, and a click on one of these decides the kind of gang from the tiles around the stored
 * slot. The tile images are connected here too, but handled elsewhere.
 */
#include "table/claim_buttons.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "platform/core/errors.h"
#include "platform/ui/controls.h"
#include "table/claim_requests.h"
#include "table/own_hand_input.h"
#include "table/sort_hand.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

constexpr int kClaimButtons = 5;
// A button whose OperationState is below this value ignores its click.
constexpr int16_t kOffered = 2;
constexpr int16_t kAnswered = 1;
constexpr int16_t kHandling = 2;
// Any ActionState above 0 blocks the claim buttons and the right click, but only this one blocks
// the gang pictures, which are clicked after the gang button has set kAnswered.
constexpr int16_t kAnsweredByClient = 3;
// These values index both the Operation buttons and OperationState, so their order must match the
// controls.
enum Button { Ting = 0, Peng = 1, GangButton = 2, Hu = 3, Pass = 4 };

void PlayOwnVoice(Client& c, const char* code) {
    if (!IsOn(c.win.ActionSoundOn)) return;
    PlaySound(c, VoicePrefix(c, 0) + code + ".wav", false);
}

void SendTing(Client& c) {
    TableState& t = c.table;
    t.ClaimOffered = 0;
    PlayOwnVoice(c, "01");
    HideClaimButtons(c);
    c.turn.OwnTing = On;
    SendClaim(c, ClaimTing);
    c.turn.ClaimSent = On;
}

// A right click passes only while the pass button is on screen. Exists is tested before the button
// is used.
void TableMouseUp(Client& c, int button) {
    MainForm& m = c.main;
    if (!IsOn(c.net.LoggedIn) || button != plat::kRightButton || !m.Operation.Exists(Pass) ||
        !m.Operation[Pass].Visible() || c.turn.ActionState > 0)
        return;
    c.turn.ActionState = kHandling;
    PassTurn(c, false);
    ResetClaimButtons(c);
    c.turn.ActionState = kAnswered;
}

}  // namespace

void Operation_Click(Client& c, int index) {
    TableState& t = c.table;
    if (index < 0 || index >= kClaimButtons) return;
    if (c.turn.OperationState[index] < kOffered || !IsOn(c.net.LoggedIn) || c.turn.ActionState > 0)
        return;
    c.turn.ActionState = kHandling;
    // One answer uses up the whole offer, so every button's state is cleared, not just the clicked
    // one's.
    for (int b = 0; b < kClaimButtons; ++b)
        c.turn.OperationState[b] = 0;
    ResetClaimButtons(c);
    if (index != Pass) StopActionCountdown(c);
    // ChooseGang sizes its pictures from the own tile size stored here.
    StoreTileSize(c, TileSize::Hand, 0);
    c.turn.TimeoutCount = 0;
    switch (index) {
        case Ting:
            SendTing(c);
            break;
        case Peng:
            t.ClaimOffered = 0;
            HideClaimButtons(c);
            PlayOwnVoice(c, "02");
            RequestPeng(c, static_cast<uint8_t>(t.PendingDiscard));
            break;
        case GangButton:
            t.ClaimOffered = 0;
            HideClaimButtons(c);
            // The search for a concealed gang compares a slot with the third one after it, which
            // finds four of a kind only when equal tiles stand together.
            if (c.turn.AllowedActions & ClaimConcealedGang)
                SortHand(c, 0, t.custom[0].ConcealedCount);
            PlayOwnVoice(c, "03");
            // Sends the request at once for a single option; otherwise it shows pictures and
            // Gang_Click finishes the claim.
            ChooseGang(c);
            break;
        case Hu:
            t.ClaimOffered = 0;
            RequestHu(c);
            PlayOwnVoice(c, "09");
            HideClaimButtons(c);
            break;
        default:
            PassTurn(c, true);
            break;
    }
    ResetClaimButtons(c);
    c.turn.ActionState = kAnswered;
}

void Gang_Click(Client& c, int index) {
    TableState& t = c.table;
    if (c.turn.ActionState == kAnsweredByClient || !IsOn(c.net.LoggedIn)) return;
    if (index < 0 || index >= kClaimButtons) return;
    DisableSlot(c, SlotActionCountdown);
    ResetTickCount(c, SlotActionCountdown);
    for (int k = 0; k < kClaimButtons; ++k) {
        c.main.Gang[k].SetEnabled(false);
        c.main.Gang[k].SetVisible(false);
    }
    HideClaimButtons(c);

    const SeatRecord& own = t.custom[0];
    const int s = t.GangOptions[index];
    // One past the last concealed slot; the tests below stay under it so that no meld is completed
    // from beyond the row.
    const int e = own.FirstConcealed + own.ConcealedCount;
    // A stale option outside the own slots makes nothing.
    if (s < 1 || s >= kSeatSlots - 1) return;
    auto tile = [&](int n) { return own.Slot[n].Code; };
    const int offered = c.turn.AllowedActions & 0xFF;
    // Looks at the right neighbour, or at the left one for the row's last tile: with e = 14, slot
    // 12 is compared with 13, and slot 13 with 12.
    const bool single = s + 1 < e ? tile(s) != tile(s + 1) : tile(s) != tile(s - 1);
    const auto slot = static_cast<int16_t>(s);
    // An added gang needs a tile standing alone. The four-tile test comes before the three-tile
    // one, because four equal tiles would pass both.
    if ((offered & ClaimAddedGang) && single) {
        PlayOwnVoice(c, "03");
        t.GangOptions[0] = slot;
        RequestAddedGang(c, slot);
    } else if (s + 3 < e && (offered & ClaimConcealedGang) && tile(s) == tile(s + 3)) {
        PlayOwnVoice(c, "03");
        t.GangOptions[0] = slot;
        RequestConcealedGang(c, slot);
    } else if (s + 2 < e && (offered & ClaimExposedGang) && tile(s) == tile(s + 2)) {
        PlayOwnVoice(c, "03");
        t.GangOptions[0] = slot;
        RequestExposedGang(c, slot);
    }
}

void Pic1_MouseUp(Client& c, int button) {
    TableMouseUp(c, button);
}

void Pic2_MouseUp(Client& c, int button) {
    TableMouseUp(c, button);
}

// The handlers hold the client by reference, so it must outlive them.
void BindTableInputEvents(Client& c) {
    MainForm& m = c.main;
    m.MJ_Image.Events().MouseMove = [&c](int i, int, int, float, float) {
        MJ_Image_MouseMove(c, i);
    };
    m.MJ_Image.Events().MouseDown = [&c](int i, int b, int, float, float) {
        MJ_Image_MouseDown(c, i, b);
    };
    m.Operation.Events().Click = [&c](int i) { Operation_Click(c, i); };
    m.Gang.Events().Click = [&c](int i) { Gang_Click(c, i); };
    m.Pic1.Events().MouseUp = [&c](int, int b, int, float, float) { Pic1_MouseUp(c, b); };
    m.Pic2.Events().MouseUp = [&c](int, int b, int, float, float) { Pic2_MouseUp(c, b); };
}
