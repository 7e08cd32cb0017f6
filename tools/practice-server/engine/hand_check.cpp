/*
 * Tells whether tile counts make a winning hand, lists the ways they split, and finds the tiles
 * that would complete them. AllSets and Collect walk the kinds upwards, take a group out of the
 * counts, recurse on the rest and put the group back, so the counts are unchanged on return.
 * IsWinningHand joins the sets-and-pair test with seven pairs, and Waits runs it on the hand with
 * each candidate tile added.
 */
#include "engine/hand_check.h"

#include <algorithm>

namespace practice {
namespace {

// The rank limit is tested before the lookups, so k + 1 and k + 2 stay in the suit.
bool CanStartRun(const Counts& c, int k) {
    return KindIsSuited(k) && KindRank(k) <= 7 && c[k + 1] > 0 && c[k + 2] > 0;
}

// Whether the counts split into sets only.
bool AllSets(Counts& c, int from) {
    // Lower kinds are used up, so the lowest tile left must belong to a triplet or begin a run.
    // The recursion stays on k because copies may remain: 111123 is 111, then 123.
    int k = from;
    while (k < kKinds && c[k] == 0)
        ++k;
    if (k == kKinds) return true;
    if (c[k] >= 3) {
        c[k] -= 3;
        const bool ok = AllSets(c, k);
        c[k] += 3;
        if (ok) return true;
    }
    if (CanStartRun(c, k)) {
        --c[k], --c[k + 1], --c[k + 2];
        const bool ok = AllSets(c, k);
        ++c[k], ++c[k + 1], ++c[k + 2];
        if (ok) return true;
    }
    return false;
}

// Unlike AllSets it goes on after a success, so 11122233355 yields both three triplets with the
// pair and three runs with it.
void Collect(Counts& c, int from, bool pairUsed, Arrangement& current,
             std::vector<Arrangement>& out) {
    int k = from;
    while (k < kKinds && c[k] == 0)
        ++k;
    if (k == kKinds) {
        if (pairUsed) out.push_back(current);
        return;
    }
    if (!pairUsed && c[k] >= 2) {
        c[k] -= 2;
        current.push_back({Group::Shape::Pair, k});
        Collect(c, k, true, current, out);
        current.pop_back();
        c[k] += 2;
    }
    if (c[k] >= 3) {
        c[k] -= 3;
        current.push_back({Group::Shape::Triplet, k});
        Collect(c, k, pairUsed, current, out);
        current.pop_back();
        c[k] += 3;
    }
    if (CanStartRun(c, k)) {
        --c[k], --c[k + 1], --c[k + 2];
        current.push_back({Group::Shape::Run, k});
        Collect(c, k, pairUsed, current, out);
        current.pop_back();
        ++c[k], ++c[k + 1], ++c[k + 2];
    }
}

// Whether a tile of kind k could join a set or the pair with the tiles held: only a tile held, or
// one up to two ranks away in the same suit, can complete a hand.
bool Touches(const Counts& c, int k) {
    // Also covers seven pairs, where the missing tile matches one held.
    if (c[k] > 0) return true;
    if (!KindIsSuited(k)) return false;
    const int rank = KindRank(k);
    for (int d : {-2, -1, 1, 2})
        if (rank + d >= 1 && rank + d <= 9 && c[k + d] > 0) return true;
    return false;
}

}  // namespace

int TileCount(const Counts& c) {
    int n = 0;
    for (uint8_t v : c)
        n += v;
    return n;
}

bool IsSetsAndPair(const Counts& c) {
    if (TileCount(c) % 3 != 2) return false;
    Counts work = c;
    for (int k = 0; k < kKinds; ++k) {
        if (work[k] < 2) continue;
        work[k] -= 2;
        const bool ok = AllSets(work, 0);
        work[k] += 2;
        if (ok) return true;
    }
    return false;
}

std::vector<Arrangement> Arrangements(const Counts& c) {
    std::vector<Arrangement> out;
    if (TileCount(c) % 3 != 2) return out;
    Counts work = c;
    Arrangement current;
    Collect(work, 0, false, current, out);
    // Taking the pair before or after a run of the same tile finds one arrangement twice.
    auto order = [](const Group& a, const Group& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.shape < b.shape;
    };
    // unique drops only neighbours that are equal, so the groups are sorted inside each
    // arrangement first, then the arrangements themselves.
    for (Arrangement& a : out)
        std::sort(a.begin(), a.end(), order);
    std::sort(out.begin(), out.end(), [&](const Arrangement& a, const Arrangement& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), order);
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool IsSevenPairs(const Counts& c) {
    if (TileCount(c) != 14) return false;
    for (uint8_t v : c)
        if (v % 2 != 0) return false;
    return true;
}

bool IsWinningHand(const Counts& concealed, int melds) {
    // With two sets laid out, 14 - 6 = 8 concealed tiles are needed.
    if (melds < 0 || melds > 4 || TileCount(concealed) != 14 - 3 * melds) return false;
    return IsSetsAndPair(concealed) || (melds == 0 && IsSevenPairs(concealed));
}

std::vector<Tile> Waits(const Counts& concealed, int melds) {
    std::vector<Tile> out;
    if (TileCount(concealed) != 13 - 3 * melds) return out;
    Counts work = concealed;
    for (int k = 0; k < kKinds; ++k) {
        // With four sets laid out one tile remains: a lone 5 lets 3 to 7 through Touches, and just
        // the 5 wins, as the pair.
        if (work[k] >= 4 || !Touches(concealed, k)) continue;
        ++work[k];
        if (IsWinningHand(work, melds)) out.push_back(TileOfKind(k));
        --work[k];
    }
    return out;
}

}  // namespace practice
