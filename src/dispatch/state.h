#pragma once
// State kept by the dispatcher of server commands.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"
#include "platform/checked_array.h"

// What the player-information command tells about one player, by relative side.
struct PlayerRecord {
    std::string name;
    uint8_t Sex = 0;
    std::string VoiceSet;
    std::string VoicePart;
    uint8_t VoiceSexCode = 0;
    double PlayerNumber = 0;
    double Points = 0;
    double Coins = 0;
    std::string LevelName;
    int32_t WinCount = 0;
    int32_t LossCount = 0;
};

// Name and head-picture index (as text) of a seat of the current table, for the result board and
// the result history.
struct RoundSeat {
    std::string name;
    std::string PicIndex;
};

struct DispatchState {
    int16_t GameRunning = 0;
    int16_t HandPlaying = 0;
    int16_t LoggedIn = 0;
    int16_t Reconnecting = 0;
    int16_t CountdownDefault = 0;
    int16_t TimeoutLimit = 0;
    int16_t TimeoutCount = 0;
    int16_t ActionState = 0;
    int16_t ActionCountdown = 0;
    int16_t OwnTurnCountdown = 0;
    int16_t OwnTing = 0;

    int16_t RosterComplete = 0;
    int16_t RosterSeriesOpen = 0;
    int16_t ContinuePromptArmed = 0;
    int16_t SeatChangeArmed = 0;
    int16_t KoupaiShown = 0;
    int16_t HandResetDone = 0;
    int16_t TableClosed = 0;
    int16_t StartEnabled = 0;
    int16_t SeatedCount = 0;
    int16_t FirstHandStarted = 0;
    int16_t MeatBunChoice = 0;
    int16_t juNum = 0;
    plat::CheckedArray<int32_t, 4> SeatWealth{};
    plat::CheckedArray<RoundSeat, 4> RoundSeats{};
    // Doublings of the hand: by the dice (non-zero on) and by the table's wealth (0 none), with
    // the wealth factor as the settlement shows it.
    int16_t DiceMultiplier = 0;
    int32_t WealthMultiplier = 0;
    std::string WealthFactorText;
    plat::CheckedArray<std::string, 3> PreviousTableNames{};
    int16_t ChangedSeatCount = 0;

    // The advertisement address of the log-in welcome.
    std::string AdUrl;

    plat::CheckedArray<PlayerRecord, 4> PlayerInfo{};

    // The special tile of the hand (-1 not announced yet) and the latest discarder's seat bit.
    int16_t SpecialTile = -1;
    uint8_t LastDiscarderSeat = 0;
    // Wall tiles made known once a hand and the wall images they belong to.
    plat::CheckedArray<int16_t, 5> WallPeekTiles{};
    plat::CheckedArray<int16_t, 5> WallPeekImages{};
    uint8_t WallPeekCount = 0;
    // The wall image that shows the special tile after a table restore.
    int16_t LastRestoredWallImage = 0;
    // Counts of the packets of a series or a hand.
    int16_t SeatPacketCount = 0;
    int16_t HandEndCount = 0;
    // Each side's VoicePart as the voice assignment made it.
    plat::CheckedArray<std::string, 4> SavedVoiceParts{};
};
