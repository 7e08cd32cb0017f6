/*
 * Keeps the turn record and the claim buttons in step while the own turn is open. OpenOwnTurn
 * clears the old answers and has to run before OfferClaimButton marks new offers, which it would
 * otherwise wipe; CloseOwnTurn takes the turn down again.
 */
#include "table/turn_offer.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "table/own_hand_input.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// OperationState of an offered button; ActionState of a turn the client answered.
constexpr int16_t kOffered = 2;
constexpr int16_t kAnsweredByClient = 3;
constexpr int kGangButton = 2;
constexpr int kGangChoices = 5;

}  // namespace

void OpenOwnTurn(Client& c) {
    TurnState& t = c.turn;
    t.ClaimSent = 0;
    t.ActionState = 0;
    t.OperationState.fill(0);
}

void OfferClaimButton(Client& c, int button, int16_t offer) {
    plat::Image& b = c.main.Operation[button];
    b.SetEnabled(true);
    // The picture table holds three entries per button and the second is the offered one: gang
    // button 2 loads entry 7.
    LoadGifResource(c, c.win.ClaimButtonPictureIds[3 * button + 1], "GIF", b);
    c.turn.OperationState[button] = kOffered;
    // Other buttons leave the older value in place, so AllowedActions counts only while the gang
    // button's OperationState is set.
    if (button == kGangButton) c.turn.AllowedActions = offer;
}

void WithdrawOffer(Client& c, int button) {
    c.turn.OperationState[button] = 0;
}

void AnswerTurnForPlayer(Client& c) {
    c.turn.ActionState = kAnsweredByClient;
}

void AwaitOwnDiscard(Client& c) {
    c.table.ClaimOffered = On;
}

void EndDiscardWait(Client& c) {
    c.table.ClaimOffered = 0;
}

void DiscardFlaggedTile(Client& c) {
    CountUp(c.table.FlaggedTilesUsed[0]);
    MessageRecord discard;
    discard.cmd = CmdDiscard;
    discard.seat = c.table.custom[0].SeatBit;
    discard.value = {0, 0, 0, 0};
    SendCommand(c, discard);
}

// ActionState and ClaimSent are not reset here; OpenOwnTurn does that.
void CloseOwnTurn(Client& c) {
    StopActionCountdown(c);
    c.turn.OperationState.fill(0);
    ResetClaimButtons(c);
    HideClaimButtons(c);
    for (int k = 0; k < kGangChoices; ++k) {
        if (!c.main.Gang.Exists(k)) continue;
        c.main.Gang[k].SetEnabled(false);
        c.main.Gang[k].SetVisible(false);
    }
    EndDiscardWait(c);
}
