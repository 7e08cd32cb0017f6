#pragma once
// State kept by the dispatcher of server commands.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"
#include "connection/player_info.h"
#include "platform/core/checked_array.h"

// Name and head-picture index (as text) of a seat of the current table, for the result board and
// the result history.
// The per-seat messages of a series (SeatPacketCount): one per seat.
inline constexpr int16_t kSeriesLength = 4;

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
    // The own answer to the current turn has been sent (-1).
    int16_t ClaimSent = 0;
    // Per claim button (ting, peng, gang, hu, pass): 2 while its action is offered this turn.
    plat::CheckedArray<int16_t, 5> OperationState{};
    // The whole offer of the latest own turn that offered a gang; its low byte names the gang
    // kinds allowed.
    int16_t AllowedActions = 0;

    int16_t RosterComplete = 0;
    int16_t RosterSeriesOpen = 0;
    // Messages counted in the current series of four per-seat messages: the roster, the player
    // information after it, the table snapshot.
    int16_t SeatPacketCount = 0;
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
    // Doublings of the hand: by the dice (non-zero on) and by the table's wealth (0 none; the
    // wealth multiple of the latest player information), with the wealth factor as the
    // settlement shows it.
    int16_t DiceMultiplier = 0;
    int32_t WealthMultiplier = 0;
    std::string WealthFactorText;
    plat::CheckedArray<std::string, 3> PreviousTableNames{};
    int16_t ChangedSeatCount = 0;

    // The advertisement address of the log-in welcome.
    std::string AdUrl;

    plat::CheckedArray<PlayerRecord, 4> PlayerInfo{};
    // Spectator mode: the first four player-information packets, kept in arrival order.
    plat::CheckedArray<Packet, 4> SpectatorInfoPackets{};
    // Voice slots taken in the current voice assignment (-1 taken), one pool per sex.
    plat::CheckedArray<int16_t, 4> VoicePoolFemale{};
    plat::CheckedArray<int16_t, 4> VoicePoolMale{};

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
    // Counts of the packets of a hand.
    int16_t HandEndCount = 0;
    // Each side's VoicePart as the voice assignment made it.
    plat::CheckedArray<std::string, 4> SavedVoiceParts{};

    // A dispatch runs, and its command: a dispatch that starts inside another (through a wait
    // that lets other events run) is marked in the trace.
    bool Dispatching = false;
    int16_t DispatchingCommand = 0;
};
