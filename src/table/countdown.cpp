#include "table/countdown.h"

#include "client/client.h"
#include "connection/flags.h"
#include "table/turn_state.h"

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
    return --c.turn.ActionCountdown;
}

int16_t CountTimeout(Client& c) {
    return ++c.turn.TimeoutCount;
}

void ResetTimeoutCount(Client& c) {
    c.turn.TimeoutCount = 0;
}
