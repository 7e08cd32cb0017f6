/*
 * Keeps the seconds, the default length and the count of timed-out turns in c.turn, and draws the
 * seconds on two controls of the main form. The setters and counters change only the record, so a
 * new second reaches the screen only through ShowCountdownClock or ShowCountdownSecond.
 */
#include "table/countdown.h"

#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "table/turn_state.h"
#include "window/main_form.h"

namespace {

// Seconds below which the clock shows red.
constexpr int16_t kRedBelow = 6;

}  // namespace

void SetCountdownDefault(Client& c, int16_t seconds) {
    c.turn.CountdownDefault = seconds;
}

void SetTimeoutLimit(Client& c, int16_t limit) {
    c.turn.TimeoutLimit = limit;
}

void SetTurnCountdown(Client& c, int16_t seconds, bool ownTurn) {
    c.turn.ActionCountdown = seconds;
    c.turn.OwnTurnCountdown = ownTurn ? On : 0;
}

void SetCountdown(Client& c, int16_t seconds) {
    c.turn.ActionCountdown = seconds;
}

int16_t CountDownSecond(Client& c) {
    // The decrement comes first, so 1 returns 0; there is no floor, and a further call returns -1.
    return --c.turn.ActionCountdown;
}

int16_t CountTimeout(Client& c) {
    return ++c.turn.TimeoutCount;
}

void ResetTimeoutCount(Client& c) {
    c.turn.TimeoutCount = 0;
}

void ShowCountdownClock(Client& c) {
    MainForm& m = c.main;
    m.Number.SetCaption(std::to_string(c.turn.ActionCountdown));
    m.Number.SetForeColor(kCountdownGreen);
    m.Number.SetVisible(true);
    m.Time_Img.SetVisible(true);
    m.Time_Img.ZOrder(0);
    m.Number.ZOrder(0);
}

void ShowCountdownSecond(Client& c, int16_t seconds) {
    c.main.Number.SetCaption(std::to_string(seconds));
    // Strictly below: 6 is still green, 5 is red. Visibility is not touched, so a hidden clock
    // stays hidden.
    c.main.Number.SetForeColor(seconds < kRedBelow ? kCountdownRed : kCountdownGreen);
}

void HideCountdownClock(Client& c) {
    c.main.Time_Img.SetVisible(false);
    c.main.Number.SetVisible(false);
}
