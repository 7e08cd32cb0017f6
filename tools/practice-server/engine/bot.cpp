/*
 * Picks a move for a seat from what the table allows and carries it out. ChooseMove takes hu
 * first, then splits on whether a discard is due or a claim is on offer. A plain discard goes to
 * ChooseDiscard, which scores the kinds held and gives up the cheapest. Nothing is remembered
 * between calls, and only PlayMove changes the table.
 */
#include "engine/bot.h"

#include <algorithm>

namespace practice {
namespace {

int Pairs(const Counts& c) {
    // Four equal tiles count as one pair here, while IsSevenPairs takes them as two.
    return static_cast<int>(std::count_if(c.begin(), c.end(), [](uint8_t v) { return v >= 2; }));
}

// A hand with five or more pairs and nothing laid out goes for seven pairs.
bool AimsForSevenPairs(const Counts& c, int melds) {
    return melds == 0 && Pairs(c) >= 5;
}

// How much a tile of kind k is worth keeping in the hand.
int KeepValue(const Counts& c, int k, bool sevenPairs, const Counts& open) {
    const int held = c[k];
    const int live = std::max(0, 4 - held - open[k]);  // copies that may still come
    if (sevenPairs) return (held >= 2 ? 100 : 0) + live;
    // A suited 5 held once beside a 6, none open, scores 9 + 3 + 3 live = 15; a lone unsuited tile
    // with one copy open scores just its 2 live copies and goes first.
    int value = 0;
    if (held >= 3) value += 40;
    if (held == 2) value += live > 0 ? 22 : 16;
    if (KindIsSuited(k)) {
        const int rank = KindRank(k);
        for (int d : {-2, -1, 1, 2}) {
            const int r = rank + d;
            if (r < 1 || r > 9 || c[k + d] == 0) continue;
            value += (d == -1 || d == 1) ? 9 : 5;
        }
        value += (rank == 1 || rank == 9) ? 1 : (rank == 2 || rank == 8) ? 2 : 3;
    }
    value += live;  // a tile whose copies are gone cannot grow
    return value;
}

}  // namespace

Tile ChooseDiscard(const std::vector<Tile>& hand, int melds, const Counts& open) {
    const Counts c = CountOf(hand);
    const bool sevenPairs = AimsForSevenPairs(c, melds);
    int best = -1, bestValue = 0;
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] == 0) continue;
        const int value = KeepValue(c, k, sevenPairs, open);
        if (best < 0 || value < bestValue) best = k, bestValue = value;
    }
    return best < 0 ? (hand.empty() ? 0 : hand.back()) : TileOfKind(best);
}

Move ChooseMove(const Table& table, int seat) {
    const ActionMask allowed = table.Allowed(seat);
    const SeatState& s = table.Seat(seat);
    const int melds = static_cast<int>(s.melds.size());
    auto claim = [](Action a, Tile t = 0) { return Move{false, a, t}; };
    if (Has(allowed, Action::Hu)) return claim(Action::Hu);

    if (table.DiscardDue(seat)) {
        // Tested ahead of the gangs, so a seat in ting discards the tile it drew unless it can
        // win.
        if (s.ting) return Move{true, Action::Pass, table.Drawn()};
        for (Action kind : {Action::ConcealedGang, Action::AddedGang}) {
            const std::vector<Tile> tiles = table.GangTiles(seat, kind);
            if (Has(allowed, kind) && !tiles.empty()) return claim(kind, tiles.front());
        }
        if (Has(allowed, Action::Ting)) return claim(Action::Ting);
        return Move{true, Action::Pass, ChooseDiscard(s.concealed, melds, table.Open())};
    }

    const Tile tile = table.ClaimTile();
    if (Has(allowed, Action::Gang)) return claim(Action::Gang, tile);
    // Laying out a set rules out seven pairs, which needs melds to be 0, so a hand with five pairs
    // lets peng go.
    if (Has(allowed, Action::Peng) && !AimsForSevenPairs(CountOf(s.concealed), melds))
        return claim(Action::Peng, tile);
    return claim(Action::Pass);
}

MoveResult PlayMove(Table& table, int seat, const Move& move) {
    return move.discard ? table.Discard(seat, move.tile)
                        : table.Claim(seat, move.action, move.tile);
}

}  // namespace practice
