#pragma once
// State of the settlement and the result history.
#include <cstdint>

#include "platform/checked_array.h"

struct SettleState {
    // -1: show the result window once the win animation has stopped.
    int16_t ScoreAfterAnimation = 0;
    // Score sums of each side since the log-in.
    plat::CheckedArray<double, 4> SessionScore{};
    // Each view side's score of the hand.
    plat::CheckedArray<double, 4> HandScore{};
};
