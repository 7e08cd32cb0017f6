#pragma once
// State of the hand being played: whether a hand runs and the table has been reset for the next,
// the hand number, the hand's special tile and wall tiles made known, and the doublings.
#include <cstdint>
#include <string>

#include "platform/core/checked_array.h"

struct HandState {
    // A hand runs (from its start to the settlement or the table's end), and the hand is dealt
    // and not yet ended.
    int16_t GameRunning = 0;
    int16_t HandPlaying = 0;
    // The table has been reset for the coming hand.
    int16_t HandResetDone = 0;
    // Hands started since the seats were taken.
    int16_t juNum = 0;

    // The special tile of the hand (-1 not announced yet) and the latest discarder's seat bit.
    int16_t SpecialTile = -1;
    // The tile shown face up on the wall end.
    int16_t WallShownTile = 0;
    uint8_t LastDiscarderSeat = 0;
    // Wall tiles made known once a hand and the wall images they belong to.
    plat::CheckedArray<int16_t, 5> WallPeekTiles{};
    plat::CheckedArray<int16_t, 5> WallPeekImages{};
    uint8_t WallPeekCount = 0;
    // The wall image that shows the special tile after a table restore; -1 none.
    int16_t LastRestoredWallImage = -1;

    // Doubling of the hand by the dice (non-zero on), and the table's wealth factor as the
    // settlement shows it.
    int16_t DiceMultiplier = 0;
    std::string WealthFactorText;
};
