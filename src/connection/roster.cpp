/*
 * Changes the roster record that hangs off the client: who sits on each view side, their figures,
 * voices and wealth multiples, and the counters of the seating. Each function is one small step on
 * c.roster, and the callers decide their order. Sides run from 0, the own player, to 3. The voice
 * functions depend on each other: DrawVoiceSlots saves the parts it gives out, and
 * RestoreMaleVoiceParts reads them back later.
 */
#include "connection/roster.h"

#include <algorithm>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/player_info.h"
#include "connection/roster_state.h"

namespace {

// The voice parts of the four slots of a pool, and the voice set they belong to.
constexpr const char* kVoiceParts[] = {"10", "20", "30", "40"};
constexpr const char* kDrawnVoiceSet = "27";
constexpr const char* kDialectVoiceSet = "27";
constexpr uint8_t kFemaleVariant = 2;
constexpr uint8_t kMaleVariant = 3;
constexpr int kKeptInfoPackets = 4;
// The counter after a series end, so that the same series cannot end twice.
constexpr int16_t kSeriesClosed = 5;

// Stops at INT32_MAX because one more would overflow a signed number, which is undefined
// behaviour.
void Increase(int32_t& count) {
    if (count < INT32_MAX) ++count;
}

}  // namespace

// The voice variant is not in the packet and survives the decode, so when the player's sex changes
// it stays as it was until GiveVoiceVariant or DrawVoiceSlots runs.
void StorePlayerInfo(Client& c, int side, const Packet& msg) {
    ParsePlayerInfo(c.roster.PlayerInfo[side], msg);
}

void SetPlayer(Client& c, int side, const PlayerRecord& record) {
    c.roster.PlayerInfo[side] = record;
}

void ClearPlayer(Client& c, int side) {
    ClearProfile(c.roster.PlayerInfo[side]);
}

void ClearOwnFaceUp(Client& c) {
    c.roster.PlayerInfo[0].FaceUpFlag = 0;
}

int KeepSpectatorInfo(Client& c, const Packet& msg) {
    for (int slot = 0; slot < kKeptInfoPackets; ++slot) {
        Packet& kept = c.roster.SpectatorInfoPackets[slot];
        // A command byte of 0 marks a free slot: the slots start zeroed, and a stored command-20
        // packet has 20 there. Filling the first free one keeps the arrival order.
        if (kept[kCommandAt] != 0) continue;
        kept = msg;
        return slot;
    }
    return -1;
}

int16_t CountSeriesMessage(Client& c) {
    CountUp(c.roster.SeatPacketCount);
    return c.roster.SeatPacketCount;
}

int16_t CountSnapshotMessage(Client& c) {
    return ++c.roster.SeatPacketCount;
}

void ResetSeries(Client& c) {
    c.roster.SeatPacketCount = 0;
}

void CloseSeries(Client& c) {
    c.roster.SeatPacketCount = kSeriesClosed;
}

uint8_t KeptInfoSeat(Client& c, int slot) {
    uint8_t& seatByte = c.roster.SpectatorInfoPackets[slot][kSeatAt];
    // The reference writes the masked value back into the kept packet: a byte of 0x12 becomes 2.
    seatByte &= 0xF;
    return seatByte;
}

void GiveVoiceVariant(Client& c, int side) {
    PlayerRecord& p = c.roster.PlayerInfo[side];
    p.VoiceVariant = p.Sex == 0 ? kFemaleVariant : kMaleVariant;
}

void CountSeatedPlayer(Client& c) {
    CountUp(c.roster.SeatedCount);
}

void UncountSeatedPlayer(Client& c) {
    --c.roster.SeatedCount;
}

void ClearSeatedPlayers(Client& c) {
    c.roster.SeatedCount = 0;
}

void ResetRoster(Client& c) {
    RosterState& r = c.roster;
    r.SeatedCount = 0;
    r.RosterComplete = 0;
    r.SeatWealth = {0, 0, 0, 0};
}

void MarkRosterComplete(Client& c, bool complete) {
    c.roster.RosterComplete = complete ? On : 0;
}

void SetRoundSeat(Client& c, int side, const std::string& name, const std::string& head) {
    c.roster.RoundSeats[side] = {name, head};
}

void SetWealthMultiplier(Client& c, int32_t multiple) {
    c.roster.WealthMultiplier = multiple;
}

void SetSeatWealth(Client& c, int side, int32_t multiple) {
    c.roster.SeatWealth[side] = multiple;
}

void ClearSeatWealth(Client& c) {
    c.roster.SeatWealth = {0, 0, 0, 0};
}

void SetPreviousName(Client& c, int side, const std::string& name) {
    // Sides 1 to 3 lie at indexes 0 to 2. The own side 0 has no entry, so it must not be passed.
    c.roster.PreviousTableNames[side - 1] = name;
}

void ForgetPreviousTable(Client& c) {
    c.roster.PreviousTableNames = {"", "", ""};
    c.roster.ChangedSeatCount = 0;
}

int16_t CountChangedSeat(Client& c) {
    CountUp(c.roster.ChangedSeatCount);
    return c.roster.ChangedSeatCount;
}

void ClearChangedSeats(Client& c) {
    c.roster.ChangedSeatCount = 0;
}

// Both pools are emptied first, so each call is a fresh assignment for all four sides.
void DrawVoiceSlots(Client& c) {
    RosterState& r = c.roster;
    r.VoicePoolFemale = {0, 0, 0, 0};
    r.VoicePoolMale = {0, 0, 0, 0};
    for (int side = 0; side < 4; ++side) {
        PlayerRecord& p = r.PlayerInfo[side];
        if (p.Sex == 0 || p.Sex == 1) {
            plat::CheckedArray<int16_t, 4>& pool = p.Sex == 0 ? r.VoicePoolFemale : r.VoicePoolMale;
            auto slot = static_cast<int>(c.app.Loop().Random() * 4);
            // A slot already taken is replaced by the first free one: drawing 2 while 0 and 2 are
            // taken gives 1, voice part 20. When a side draws, at most three slots of its pool are
            // taken, so the search ends inside the pool.
            if (pool[slot] != 0) {
                slot = 0;
                while (pool[slot] != 0)
                    ++slot;
            }
            pool[slot] = On;
            p.VoiceSet = kDrawnVoiceSet;
            p.VoicePart = kVoiceParts[slot];
        }
    }
    // Covers also a side whose sex byte is neither 0 nor 1: it drew no slot above, keeps the voice
    // set and part it had, and gets the male variant.
    for (int side = 0; side < 4; ++side) {
        PlayerRecord& p = r.PlayerInfo[side];
        r.SavedVoiceParts[side] = p.VoicePart;
        p.VoiceVariant = p.Sex == 0 ? kFemaleVariant : kMaleVariant;
    }
}

void UseDialectVoices(Client& c) {
    for (PlayerRecord& p : c.roster.PlayerInfo)
        p.VoiceSet = kDialectVoiceSet;
}

// DrawVoiceSlots must have run before; until then the saved parts are empty strings and would
// blank the male players' parts.
void RestoreMaleVoiceParts(Client& c) {
    for (size_t side = 0; side < 4; ++side) {
        PlayerRecord& p = c.roster.PlayerInfo[side];
        if (p.Sex == 1) p.VoicePart = c.roster.SavedVoiceParts[side];
    }
}

// Example: with 300 coins, 200 points and a score of -500, the coins stop at 0 and the points, at
// -300, become 1. A points sum of exactly 0 stays 0.
void RecordHandResult(Client& c, int side, double score, HandResult result) {
    PlayerRecord& player = c.roster.PlayerInfo[side];
    player.Coins = std::max(0.0, player.Coins + score);
    if (result == HandResult::Win) Increase(player.WinCount);
    if (result == HandResult::Loss) Increase(player.LossCount);
    player.Points += score;
    if (player.Points < 0) player.Points = 1;
}

// Unlike RecordHandResult this has no floor at 0.
void AddCoins(Client& c, int side, double amount) {
    c.roster.PlayerInfo[side].Coins += amount;
}

void SetCoins(Client& c, int side, double coins) {
    c.roster.PlayerInfo[side].Coins = coins;
}

void SetLevelName(Client& c, int side, const std::string& name) {
    c.roster.PlayerInfo[side].LevelName = name;
}
