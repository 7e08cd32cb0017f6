#pragma once
// Tiles and claims of the practice table: tile codes as they travel in packets, the 144-tile set,
// count tables of the playable tiles and the claim actions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace practice {

// A tile code: the high nibble is the suit bit (1 honours, 2 bamboo, 4 characters, 8 dots), the
// low nibble the rank (1-9; honours 1-7 are east, south, west, north, red, green, white); a high
// nibble of 0 is one of the eight flowers (ranks 1-8). 0 means no tile.
using Tile = uint8_t;

constexpr int kSeats = 4;
constexpr int kWallSize = 144;

constexpr uint8_t kHonours = 0x10;
constexpr uint8_t kBamboo = 0x20;
constexpr uint8_t kCharacters = 0x40;
constexpr uint8_t kDots = 0x80;

constexpr int Rank(Tile t) {
    return t & 0x0F;
}
constexpr int Suit(Tile t) {
    return t & 0xF0;
}
constexpr bool IsWind(Tile t) {
    return Suit(t) == kHonours && Rank(t) >= 1 && Rank(t) <= 4;
}
constexpr bool IsDragon(Tile t) {
    return Suit(t) == kHonours && Rank(t) >= 5 && Rank(t) <= 7;
}
constexpr bool IsSuited(Tile t) {
    return (Suit(t) == kBamboo || Suit(t) == kCharacters || Suit(t) == kDots) && Rank(t) >= 1 &&
           Rank(t) <= 9;
}
// In this rule set the three dragons are laid out and replaced like the eight flowers.
constexpr bool IsFlower(Tile t) {
    return (Suit(t) == 0 && Rank(t) >= 1 && Rank(t) <= 8) || IsDragon(t);
}
// A tile that stays in a hand and forms sets: a suited tile or a wind.
constexpr bool IsPlayable(Tile t) {
    return IsSuited(t) || IsWind(t);
}

// The playable tiles by a dense index for count tables: bamboo 0-8, characters 9-17, dots 18-26,
// winds 27-30.
constexpr int kKinds = 31;
int KindOf(Tile t);  // -1 for a tile that is not playable
Tile TileOfKind(int kind);
constexpr bool KindIsSuited(int kind) {
    return kind >= 0 && kind < 27;
}
constexpr int KindRank(int kind) {
    return kind % 9 + 1;
}  // suited kinds only

using Counts = std::array<uint8_t, kKinds>;
// Counts of the playable tiles in a list; flowers and invalid codes are left out.
Counts CountOf(const std::vector<Tile>& tiles);

// The whole set: 4 of each suited tile and wind, 4 of each dragon, one of each flower.
std::array<Tile, kWallSize> FullSet();

// "0x23": a tile code as it appears in log lines.
std::string TileText(Tile t);

// Claim actions: the value of a claim in both directions and the bits of an offer.
enum class Action : uint8_t {
    Pass = 1,
    Ting = 4,            // ready-hand declaration
    Peng = 8,            // three of a kind with a discard
    Gang = 16,           // four of a kind with a discard
    ConcealedGang = 32,  // four of a kind from the own hand
    AddedGang = 64,      // the fourth tile onto an own peng
    Hu = 128,            // the winning claim
};
using ActionMask = uint8_t;
constexpr ActionMask Bit(Action a) {
    return static_cast<ActionMask>(a);
}
constexpr bool Has(ActionMask m, Action a) {
    return (m & Bit(a)) != 0;
}
// The action of a received value, or false when the value names none.
bool ActionFromValue(int value, Action& out);
// "peng", "added gang": an action as it appears in log lines.
std::string ActionText(Action a);

// Seats are 0-3 here and travel as the bits 1, 2, 4, 8; turns go 0, 1, 2, 3, 0, ...
constexpr uint8_t SeatBit(int seat) {
    return static_cast<uint8_t>(1u << seat);
}
constexpr int NextSeat(int seat) {
    return (seat + 1) % kSeats;
}

}  // namespace practice
