#pragma once
// State of the tile and seat model.
#include <cstdint>
#include <string>

#include "platform/checked_array.h"

// One seat of the table, by relative side (0 own, 1 left, 2 top, 3 right).
struct SeatRecord {
    std::string name;
    uint8_t seat = 0;  // one-hot seat bit, 0 while not assigned
    int16_t FirstConcealed = 4;
    int16_t ConcealedCount = 0;
};

struct TableState {
    plat::CheckedArray<SeatRecord, 4> custom{};
    plat::CheckedArray<std::string, 4> RosterNames{};
    int16_t PendingDiscardImage = -1;
    int16_t DiscardBlinkCount = 0;
    uint8_t ClaimFlaggedCount = 0;
    int16_t BubbleSide = 0;
};
