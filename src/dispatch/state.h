#pragma once
// State kept by the dispatcher of server commands.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

// What the player-information command tells about one player, by relative side.
struct PlayerRecord {
    std::string name;
    uint8_t Sex = 0;
    std::string VoiceSet;
    std::string VoicePart;
    uint8_t VoiceSexCode = 0;
    double PlayerNumber = 0;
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
    plat::CheckedArray<std::string, 3> PreviousTableNames{};
    int16_t ChangedSeatCount = 0;

    // The advertisement address of the log-in welcome.
    std::string AdUrl;

    plat::CheckedArray<PlayerRecord, 4> PlayerInfo{};
    // Each side's VoicePart as the voice assignment made it.
    plat::CheckedArray<std::string, 4> SavedVoiceParts{};
};
