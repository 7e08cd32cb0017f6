#pragma once
// State of the table session: the connection's silence during a hand, the sound switched off by
// minimising, and the window procedure replaced at start-up.
#include <cstdint>

#include "platform/ui/form.h"

struct SessionState {
    // Receive-slot runs during a hand without a packet.
    int32_t SilentTicks = 0;
    // Seconds of the monotonic clock at the last run of the two countdown slots.
    double ActionSecondMark = 0;
    double ReadySecondMark = 0;
    // Set while the action sound was switched off because the window was minimised.
    int16_t MinimizeMutedSound = 0;
    // The window procedure replaced at start-up.
    plat::Form::WndProc OldWndProc;
};
