#pragma once
// The countdown that the action and the ready countdown slots run (the turn's record,
// turn_state.h): its length, its seconds, the turns it answered in a row, and the clock that
// shows it (Time_Img with its number, Number).
#include <cstdint>

struct Client;

// The countdown's default length, to which a stopped action countdown goes back.
void SetCountdownDefault(Client& c, int16_t seconds);
// Countdowns in a row after which the boss key is pressed (0 never).
void SetTimeoutLimit(Client& c, int16_t limit);
// The countdown of a turn: its seconds, and whether the turn is the own seat's.
void SetTurnCountdown(Client& c, int16_t seconds, bool ownTurn);
// The countdown's seconds (the ready countdown, or a ting player's turn that ends at once).
void SetCountdown(Client& c, int16_t seconds);
// One second of the countdown has passed; the seconds left.
int16_t CountDownSecond(Client& c);
// Another turn the countdown answered; the count so far.
int16_t CountTimeout(Client& c);
// The player answered: the count of turns the countdown answered starts again.
void ResetTimeoutCount(Client& c);

// The clock shows the countdown's seconds in green, the clock and then its number brought to the
// front, so that the number lies on top.
void ShowCountdownClock(Client& c);
// A second of a running countdown on the clock: the seconds left, in red below six.
void ShowCountdownSecond(Client& c, int16_t seconds);
// The clock and its number are hidden.
void HideCountdownClock(Client& c);
