#pragma once
// State kept by the dispatcher of server commands.
#include <array>
#include <cstdint>
#include <string>

#include "connection/message.h"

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
    std::array<int32_t, 4> SeatWealth{};
    std::array<std::string, 3> PreviousTableNames{};
    int16_t ChangedSeatCount = 0;

    // Props packets held back until the next hand starts.
    int16_t HoldPropPacketA = 0;
    int16_t HoldPropPacketB = 0;
    Packet HeldPropPacketA{};
    Packet HeldPropPacketB{};
    int16_t PropHandEnded = 0;
    int16_t PropScoreWait = 0;
    // The props plug-in awaits its re-initialisation after a hand start.
    int16_t PropReinitPending = 0;

    // The advertisement address of the log-in welcome.
    std::string AdUrl;

    std::array<PlayerRecord, 4> PlayerInfo{};
};
