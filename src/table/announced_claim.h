#pragma once
// The claim being announced, as the steps of ApplyClaim share it.
#include <array>
#include <cstdint>

#include "platform/core/errors.h"

// The kind of a hu as command 7 announces it: packet bytes 13, 14 and 15 (the low byte of value 2
// and the two bytes of value 3). Only a hu reads them.
struct AnnouncedHu {
    uint8_t b13 = 0, b14 = 0, b15 = 0;
};

struct AnnouncedClaim {
    int16_t action;
    // The claimer's view side.
    int side;
    std::array<int16_t, 3>& tiles;
    // Packet byte 17: the flagged tiles of a gang.
    int16_t flagged;
    // The kind of a hu.
    AnnouncedHu hu;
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
