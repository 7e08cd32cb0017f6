#pragma once
// Flags and counters that the system keeps as 16-bit numbers.
#include <cstdint>

#include "platform/core/errors.h"

// A flag that the system stores as a 16-bit number: -1 on, 0 off; any non-zero value reads as on.
constexpr int16_t On = -1;
constexpr bool IsOn(int16_t flag) {
    return flag != 0;
}

// Raises a 16-bit counter by one; past 32767 it is a run-time error (overflow).
inline void CountUp(int16_t& counter) {
    if (counter == INT16_MAX) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "overflow");
    ++counter;
}
