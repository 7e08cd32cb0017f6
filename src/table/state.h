#pragma once
// State of the tile and seat model.
#include <cstdint>
#include <string>

#include "platform/checked_array.h"

// One seat of the table, by relative side (0 own, 1 left, 2 top, 3 right).
struct SeatRecord {
    std::string name;
    uint8_t seat = 0;  // one-hot seat bit, 0 while not assigned
    // The side's coin result of the hand.
    int32_t HandAmount = 0;
    int16_t FirstConcealed = 4;
    int16_t ConcealedCount = 0;
};

// One gang of the hand: its tile, the kind for each view side (1 exposed, 2 added, 3 concealed,
// 0 for the sides that did not make it) and the side that discarded its tile.
struct GangRecord {
    plat::CheckedArray<int16_t, 4> Kind{};
    int16_t Tile = 0;
    int16_t DiscarderSide = 0;
};

// The gangs of the hand in the order they were announced.
struct GangListRecord {
    int16_t Count = 0;
    plat::CheckedArray<GangRecord, 16> Entry{};
};

struct TableState {
    plat::CheckedArray<SeatRecord, 4> custom{};
    plat::CheckedArray<std::string, 4> RosterNames{};
    int16_t PendingDiscardImage = -1;
    int16_t DiscardBlinkCount = 0;
    uint8_t ClaimFlaggedCount = 0;
    int16_t BubbleSide = 0;
    GangListRecord GangList;
    // View side of the hand's first hu, -1 while nobody has won.
    int16_t WinnerSide = -1;
};
