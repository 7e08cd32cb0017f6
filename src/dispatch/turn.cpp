/*
 * Shows whose turn it is and, for the own seat, what may be done with it. The own path turns the
 * offer bits into button states, then uses those states and the concealed tile count to choose
 * between a countdown and an immediate answer. The path for another seat only sets the countdown
 * and moves the clock beside that seat. Both set the countdown before the clock is started.
 */
#include "dispatch/turn.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "connection/seat_bits.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "table/countdown.h"
#include "table/own_hand_input.h"
#include "table/state.h"
#include "table/turn_offer.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// The offer of command 6 (value 0): a bit per action.
constexpr int kOfferPass = 1;
constexpr int kOfferTing = 4;
constexpr int kOfferPeng = 8;
constexpr int kOfferGangs = 16 | 32 | 64;
constexpr int kOfferHu = 128;
// The claim buttons.
constexpr int kTingButton = 0;
constexpr int kPengButton = 1;
constexpr int kGangButton = 2;
constexpr int kHuButton = 3;
constexpr int kPassButton = 4;
constexpr int16_t kOffered = 2;
// Byte 100: the seconds of the countdown.
constexpr int kCountdownAt = 100;
// An own countdown shorter than this starts from kShortCountdown.
constexpr int16_t kMinOwnCountdown = 2;
constexpr int16_t kShortCountdown = 8;

struct OfferBit {
    int bits;
    int button;
};
// A button is offered when at least one of its bits is set, so the three gang bits share one
// button. A mask of 137 (128 + 8 + 1) offers hu, peng and pass.
constexpr OfferBit kOffers[] = {
    {kOfferPass, kPassButton},  {kOfferTing, kTingButton}, {kOfferPeng, kPengButton},
    {kOfferGangs, kGangButton}, {kOfferHu, kHuButton},
};

// The clock and its seconds beside the seat whose turn it is.
void StartClock(Client& c) {
    MainForm& m = c.main;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    // The seconds are placed from the clock picture's position, so callers move Time_Img first.
    m.Number.SetLeft(m.Time_Img.Left() + 48 * sx);
    m.Number.SetTop(m.Time_Img.Top() + 5 * sy);
    ShowCountdownClock(c);
    RestartSlot(c, SlotActionCountdown);
}

void OwnTurn(Client& c, const MessageRecord& rec, const Packet& msg) {
    MainForm& m = c.main;
    const int mask = rec.value[0] & 0xFF;
    // Read once, so every test below sees the same count. With 0 tiles the remainder in the
    // discard test is -2, not 0, so an empty hand awaits no discard.
    const int16_t concealed = c.table.custom[0].ConcealedCount;
    OpenOwnTurn(c);
    for (const OfferBit& o : kOffers) {
        if ((mask & o.bits) == 0) continue;
        OfferClaimButton(c, o.button, rec.value[0]);
    }
    const bool gangOrHu = c.turn.OperationState[kGangButton] == kOffered ||
                          c.turn.OperationState[kHuButton] == kOffered;
    const bool shown = gangOrHu || concealed > 0;
    if (shown) {
        // These four appear as a group, offered or not; ting is shown only when offered.
        for (int b = kPengButton; b <= kPassButton; ++b) {
            m.Operation[b].SetVisible(true);
            m.Operation[b].ZOrder(0);
        }
    }
    if (c.turn.OperationState[kTingButton] == kOffered) {
        m.Operation[kTingButton].SetVisible(true);
        m.Operation[kTingButton].ZOrder(0);
    }
    // A hand of 3n + 2 concealed tiles owes a discard.
    if ((concealed - 2) % 3 == 0 && c.turn.OwnTing == 0) AwaitOwnDiscard(c);

    if (shown) {
        int16_t seconds = 0;
        // Tested before the boss key, so this case gets 0 seconds rather than 1.
        if (!gangOrHu && IsOn(c.turn.OwnTing)) {
            // After the own ting the scheduler answers at its next second.
            seconds = 0;
        } else if (IsOn(c.win.BossKeyUsed)) {
            seconds = 1;
        } else {
            seconds = msg[kCountdownAt];
            // A received 1 becomes 8, while 2 stays 2.
            if (seconds < kMinOwnCountdown) seconds = kShortCountdown;
        }
        SetTurnCountdown(c, seconds, true);
        m.Time_Img.SetLeft(m.Imgwealth.Left());
        m.Time_Img.SetTop(m.Imgwealth.Top() + 200 * c.win.ScreenScaleY);
        StartClock(c);
        return;
    }

    // Nothing to choose and no tile in hand: the turn is answered at once.
    IdleClaimButtons(c, false);
    SendPassOnce(c);
    // Must precede the withdrawal below, because it reads the peng state.
    if (c.turn.OperationState[kPengButton] == 0 && concealed == 0) DiscardFlaggedTile(c);
    WithdrawOffer(c, kPengButton);
}

void OtherTurn(Client& c, const MessageRecord& rec, const Packet& msg) {
    MainForm& m = c.main;
    const int side = RelativeSide(c.table.custom[0].SeatBit, rec.seat);
    // The received seconds are used here without the own turn's minimum.
    SetTurnCountdown(c, IsOn(c.win.BossKeyUsed) ? 1 : msg[kCountdownAt], false);
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    plat::Image& clock = m.Time_Img;
    switch (side) {
        case 1:
            clock.SetLeft(m.Host.Left());
            clock.SetTop(m.Host.Top() + m.Host.Height() + 20 * sy);
            break;
        case 2:
            clock.SetLeft(m.Tou[2].Left() - 20 * sx);
            clock.SetTop(m.Host.Top() - 40 * sy);
            break;
        case 3:
            clock.SetLeft(m.WoQiu.Left());
            clock.SetTop(m.WoQiu.Top() + m.WoQiu.Height());
            break;
        // The clock keeps its last position but is still started.
        default:
            break;
    }
    StartClock(c);
}

}  // namespace

void IdleClaimButtons(Client& c, bool hide) {
    for (int b = 0; b < 5; ++b) {
        plat::Image& button = c.main.Operation[b];
        if (hide) button.SetVisible(false);
        button.SetEnabled(false);
        // Picture ids are stored three to a button, so pass (4) takes entry 12.
        LoadGifResource(c, c.win.ClaimButtonPictureIds[3 * b], "GIF", button);
    }
}

void HandleTurn(Client& c, const MessageRecord& rec, const Packet& msg) {
    // Only the low four bits count: a seat of 0x12 matches an own bit of 2.
    if ((rec.seat & 0xF) == (c.table.custom[0].SeatBit & 0xF)) {
        OwnTurn(c, rec, msg);
    } else {
        OtherTurn(c, rec, msg);
    }
}
