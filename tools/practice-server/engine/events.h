#pragma once
// What the table announces, in the order it happens. Each event becomes the command the clients
// expect (named with each); the seat is 0-3 (its bit 1 << seat travels in the packets).
#include <array>
#include <variant>
#include <vector>

#include "engine/scoring.h"
#include "engine/tiles.h"

namespace practice {

// A hand opens (command 4): the dealer and the four dice; the clients break the wall by them.
struct HandStarted {
    int dealer;
    std::array<uint8_t, 4> dice;
};

// Four tiles dealt to a seat (command 1): three rounds of four, each from the dealer on.
struct TilesDealt {
    int seat;
    std::array<Tile, 4> tiles;
};

// One tile drawn (command 5): the thirteenth tile of each seat and the dealer's fourteenth at the
// deal, then a tile at each turn; from the back of the wall after a gang.
struct TileDrawn {
    int seat;
    Tile tile;
    bool fromBack;
};

// A flower or dragon laid out and its replacement drawn from the back (command 8).
struct FlowerReplaced {
    int seat;
    Tile flower;
    Tile replacement;
    bool flowerGang;  // it completes a flower gang
};

// A seat must act (command 6): its own turn, where a discard is due and `allowed` holds the claims
// on its own hand, or an offer of claims on a discard or on an added gang. `allowed` is the
// action mask (0 on a plain turn; the pass bit comes with every claim offered).
struct TurnOffered {
    int seat;
    ActionMask allowed;
    bool discardDue;
};

// A discard (command 2).
struct TileDiscarded {
    int seat;
    Tile tile;
};

// A claim (command 7): ting, peng, gang, concealed gang, added gang or hu. Several seats winning
// on one tile each get their own hu, in turn order after the discarder.
struct ClaimAnnounced {
    int seat;
    Action action;
    Tile tile;
    int from;         // the discarder (for a hu on a robbed gang its maker); -1 for none
    int winners = 0;  // hu: how many seats win on this tile
    bool robbedGang = false;
};

// The end of a hand: the reveal (command 15), the coins (command 9), the settlement (command 17)
// and the next dealer (command 16).
struct HandEnded {
    std::vector<int> winners;  // empty for a drawn hand
    // Every seat's concealed tiles; a self-drawn winner's winning tile comes last.
    std::array<std::vector<Tile>, kSeats> concealed;
    // The next two tiles of the back of the wall and the next three of the front (0: none left).
    std::array<Tile, 5> wallPeek;
    Settlement settlement;
    int nextDealer;
};

using Event = std::variant<HandStarted, TilesDealt, TileDrawn, FlowerReplaced, TurnOffered,
                           TileDiscarded, ClaimAnnounced, HandEnded>;

}  // namespace practice
