#pragma once
// State of the settlement and the result history.
#include <cstdint>

struct SettleState {
    // -1: show the result window once the win animation has stopped.
    int16_t ScoreAfterAnimation = 0;
};
