#pragma once
// State of the table restore and the spectator mode.
#include <cstdint>

#include "platform/core/checked_array.h"

struct RestoreState {
    // Kept by the table reset (command 41) for the wall break of a watched table: the dealer's
    // seat bit and the hand's two dice.
    uint8_t RestoreDealerSeat = 0;
    plat::CheckedArray<int16_t, 2> RestoreDice{};
    // The snapshot series (command 40): the tiles already drawn from the wall front (the largest
    // value of the series), the wall-back value (the smallest) and each side's discards.
    int16_t SnapshotDrawnCount = 0;
    int16_t SnapshotBackCount = 0;
    plat::CheckedArray<int16_t, 4> RestoreDiscardCount{};
    // Tile images the restore has laid: the next one is (WallFront + RestoreWallCounter) mod 144.
    int16_t RestoreWallCounter = 0;
    // A restore has been completed: the table follows the hand live.
    bool TableLive = false;
};
