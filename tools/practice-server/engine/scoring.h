#pragma once
// The practice table's scoring, in flowers (花) settled in coins.
//
// A winner's hand is worth its hu flowers:
//   base 20 (跑); one pattern: all sets three of a kind 40 (对对胡), seven pairs 60 (七对), with
//   one, two or three fours among the pairs 120, 240, 320; one suit only 60 (清一色), one suit
//   and winds 40 (混一色), winds only 60 (风一色); nothing claimed from a discard 20 (门清), or
//   four claimed melds 60 (全球独钓); two of the three suits 2 (缺一); a hand that waited on one
//   tile only: on its pair 2 (独占), in the middle of a run 2 (压档; 40 on the last copy, the other
//   three open or in the winner's hand, 压绝), at the edge of 1-2-3 or 7-8-9 2 (边枝); each wind
//   set 2 (风对); each flower or dragon laid out 2 (硬花), or 40 for none (无花果); the dealer
//   winning on the deal 320 (天胡), another seat winning before its first discard with nothing
//   claimed yet 40 (地胡); a self-drawn win on the replacement after an exposed or added gang 20
//   (小杠开花), after a concealed gang the whole doubled (大杠开花). The hu flowers are capped
//   at the cap (封顶, 320).
// A self-drawn winner gets the hu flowers from each other seat; a winner on a discard from the
// discarder; a winner who robs an added gang gets three times the hu flowers from the gang's maker
// (抢杠包牌). Several seats may win on one discard; each is paid.
// Gangs pay in every hand, won or drawn: a concealed gang 6 from each other seat (18 in all); an
// exposed gang 10 from the discarder of its tile, an added gang 10 from the discarder of its peng;
// a flower gang (all four of a dragon, or the four flowers 1-4 or 5-8) 10 from each other seat.
// Coins are the net flowers times the base stake.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/tiles.h"

namespace practice {

enum class MeldKind : uint8_t { Peng, ExposedGang, AddedGang, ConcealedGang };

struct Meld {
    MeldKind kind;
    Tile tile;
    int from;  // the seat whose discard was claimed (for an added gang, its peng's); -1 for none
};

// What a self-drawn win came on.
enum class GangBloom : uint8_t {
    None,
    Small,  // the replacement after an exposed or added gang
    Big,    // the replacement after a concealed gang
};

// A seat's tiles at the end of a hand.
struct SeatHand {
    std::vector<Tile> concealed;  // for a winner, without the winning tile
    std::vector<Meld> melds;
    std::vector<Tile> flowers;  // flowers and dragons laid out
    int flowerGangs = 0;
};

struct Win {
    int seat = 0;
    Tile tile = 0;   // the winning tile
    int payer = -1;  // the discarder, or the maker of the robbed gang; -1 for a self-drawn win
    bool robbedGang = false;
    GangBloom bloom = GangBloom::None;
    bool heaven = false;  // the dealer on the deal
    bool earth = false;   // another seat before its first discard, nothing claimed yet
};

struct HandRecord {
    std::array<SeatHand, kSeats> seats;
    int dealer = 0;
    std::vector<Win> wins;  // empty for a drawn hand
    // Copies of each tile lying open (discard pools, claimed melds), the winning tile left out.
    Counts open{};
};

struct ScoringRules {
    int16_t baseStake = 1;
    int16_t amountUnit = 1;  // 1: coins
    int cap = 320;
};

// Values of the settlement fields (0 is always "none").
enum HuPattern : uint8_t {
    kPlainWin = 1,
    kAllTriplets = 2,
    kSevenPairs = 3,  // 4, 5, 6: with one, two, three fours among the pairs
};
enum WaitKind : uint8_t { kEdgeWait = 2, kMiddleWait = 3, kSingleWait = 4, kLastMiddleWait = 5 };
enum HandOpenness : uint8_t { kAllClaimed = 1, kConcealedHand = 2 };
enum SuitKind : uint8_t { kMixedOneSuit = 1, kPureOneSuit = 2, kWindsOnly = 4 };
enum WinWay : uint8_t { kWonOnDiscard = 1, kSelfDrawn = 2, kFedTheWin = 3 };
enum PayAll : uint8_t { kPaysForRobbedGang = 2 };
enum GangBloomField : uint8_t { kBigBloom = 1, kSmallBloom = 2 };
enum HeavenEarth : uint8_t { kHeaven = 2, kEarth = 3 };
enum DealerAndCap : uint8_t { kDealer = 1, kCapped = 2 };

// Everything the settlement shows of one seat, and what the seat won or paid.
struct SeatSettlement {
    int16_t baseStake = 0;
    int16_t amountUnit = 0;
    uint8_t doubleFlags = 0;  // no doubled hands in these rules
    uint8_t huPattern = 0;    // above 0: the seat won
    uint8_t waitKind = 0;
    uint8_t handOpenness = 0;
    uint8_t suitKind = 0;
    uint8_t missingSuit = 0;
    uint8_t winWay = 0;
    uint8_t payAll = 0;
    uint8_t robbedGang = 0;
    uint8_t windPairs = 0;  // wind sets of the winning hand
    uint8_t hardFlowers = 0;
    uint8_t gangBloom = 0;
    uint8_t flowerGangs = 0;
    uint8_t exposedGangs = 0;  // exposed and added gangs
    uint8_t concealedGangs = 0;
    uint8_t dealerAndCap = 0;
    uint8_t heavenEarth = 0;
    std::vector<Tile> followTiles;  // penalties: none in these rules
    std::vector<Tile> fourthTiles;
    int16_t totalFlowers = 0;  // a winner's hu flowers
    int32_t flowers = 0;       // net flowers of the hand, won (+) or paid (-)
    int32_t coins = 0;         // flowers times the base stake: the hand amount and the score
};

using Settlement = std::array<SeatSettlement, kSeats>;

Settlement Settle(const HandRecord& hand, const ScoringRules& rules);

}  // namespace practice
