#pragma once
// State of the players at the table: their information by view side, the players seated, the
// voices drawn for them, their wealth multiples and the names of the previous table.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"
#include "connection/player_info.h"
#include "platform/core/checked_array.h"

// Name and head-picture index (as text) of a seat of the current table, for the result board and
// the result history.
struct RoundSeat {
    std::string name;
    std::string PicIndex;
};

struct RosterState {
    // Messages counted in the current series of four per-seat messages: the roster, the player
    // information after it, the table snapshot. A reset of the table's seats starts it again.
    int16_t SeatPacketCount = 0;

    plat::CheckedArray<PlayerRecord, 4> PlayerInfo{};
    // Spectator mode: the first four player-information packets, kept in arrival order.
    plat::CheckedArray<Packet, 4> SpectatorInfoPackets{};
    // Players counted at the table, and the roster has been received since the log-in.
    int16_t SeatedCount = 0;
    int16_t RosterComplete = 0;
    plat::CheckedArray<RoundSeat, 4> RoundSeats{};

    // Voice slots taken in the current voice assignment (-1 taken), one pool per sex, and each
    // side's VoicePart as the assignment made it.
    plat::CheckedArray<int16_t, 4> VoicePoolFemale{};
    plat::CheckedArray<int16_t, 4> VoicePoolMale{};
    plat::CheckedArray<std::string, 4> SavedVoiceParts{};

    // Each side's wealth multiple, and the multiple of the latest player information (0 none):
    // the table's wealth doubling.
    plat::CheckedArray<int32_t, 4> SeatWealth{};
    int32_t WealthMultiplier = 0;

    // The other sides' names at the previous table, and the sides that now hold another player.
    plat::CheckedArray<std::string, 3> PreviousTableNames{};
    int16_t ChangedSeatCount = 0;
};
