#pragma once
// The winning-hand check: four sets and a pair (sets are three of a kind or a run of three in one
// suit; laid-out melds count as sets), or seven pairs with nothing laid out.
#include <vector>

#include "engine/tiles.h"

namespace practice {

// One set or the pair of a winning hand, found among the concealed tiles.
struct Group {
    enum class Shape : uint8_t { Pair, Triplet, Run };
    Shape shape;
    int kind;  // the kind of its tile, of the lowest tile for a run
    bool operator==(const Group&) const = default;
};
using Arrangement = std::vector<Group>;

int TileCount(const Counts& c);
// The concealed tiles (3n + 2 of them) split into n sets and one pair.
bool IsSetsAndPair(const Counts& c);
// Every way they do, each listed once (empty when there is none).
std::vector<Arrangement> Arrangements(const Counts& c);
// Fourteen concealed tiles in seven pairs; four equal tiles count as two pairs.
bool IsSevenPairs(const Counts& c);
// A winning hand: the concealed tiles with `melds` sets laid out make four sets and a pair, or,
// with nothing laid out, seven pairs.
bool IsWinningHand(const Counts& concealed, int melds);
// The tiles that would make a hand of 3n + 1 concealed tiles win (the tiles a ready hand waits
// on), in kind order; a tile of which the hand holds all four is no wait.
std::vector<Tile> Waits(const Counts& concealed, int melds);

}  // namespace practice
