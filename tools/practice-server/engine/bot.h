#pragma once
// The practice table's bots: they keep pairs and near sets, discard what is isolated, claim peng
// and gang when it helps, declare ting when ready and hu whenever they can.
#include <vector>

#include "engine/table.h"

namespace practice {

// A move for a seat: a discard, or a claim (a pass included).
struct Move {
    bool discard = false;
    Action action = Action::Pass;
    Tile tile = 0;
};

// What a bot plays for the seat now; the table must be awaiting the seat.
Move ChooseMove(const Table& table, int seat);
MoveResult PlayMove(Table& table, int seat, const Move& move);

// The tile a bot lets go of from a hand of 3n + 2 concealed tiles, with `melds` sets laid out and
// `open` copies of each tile lying open on the table.
Tile ChooseDiscard(const std::vector<Tile>& hand, int melds, const Counts& open);

}  // namespace practice
