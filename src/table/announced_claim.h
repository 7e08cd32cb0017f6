#pragma once
// The claim being announced, as the steps of ApplyClaim share it.
#include <array>
#include <cstdint>

#include "platform/core/errors.h"

struct AnnouncedClaim {
    int16_t action;
    // The claimer's view side.
    int side;
    std::array<int16_t, 3>& tiles;
    // Packet byte 17: the flagged tiles of a gang.
    int16_t flagged;
    // Whether a failing step is skipped: while another seat's bubble and the win animations are
    // shown.
    bool skipFailures;

    // Runs one step; a run-time error in it ends only that step while failures are skipped.
    template <class Step>
    void Run(Step&& step) const {
        if (skipFailures) {
            plat::SkipIfFails(step);
        } else {
            step();
        }
    }
};
