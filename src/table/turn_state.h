#pragma once
// State of the turn: the claim offer of the own turn and its answer, and the countdown that the
// action and ready countdown slots run.
#include <cstdint>

#include "platform/core/checked_array.h"

struct TurnState {
    // The countdown's seconds: its default length, the seconds left, and whether the running one
    // is the own turn's.
    int16_t CountdownDefault = 0;
    int16_t ActionCountdown = 0;
    int16_t OwnTurnCountdown = 0;
    // Turns the countdown answered in a row, and how many of them press the boss key (0 never).
    int16_t TimeoutLimit = 0;
    int16_t TimeoutCount = 0;
    // How far the own turn's answer is (0 open, 1 answered, 2 being handled, 3 answered by the
    // client).
    int16_t ActionState = 0;
    // The own player declared ting.
    int16_t OwnTing = 0;
    // The own answer to the current turn has been sent (-1).
    int16_t ClaimSent = 0;
    // Per claim button (ting, peng, gang, hu, pass): 2 while its action is offered this turn.
    plat::CheckedArray<int16_t, 5> OperationState{};
    // The whole offer of the latest own turn that offered a gang; its low byte names the gang
    // kinds allowed.
    int16_t AllowedActions = 0;
};
