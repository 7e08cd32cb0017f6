/*
 * Turns the record of a finished hand into what each seat shows, wins and pays. Settle first
 * stamps the stakes and the dealer flag on the seats, then has ScoreWin value each win and fill
 * the winner's fields, and moves flowers between seats for that win and afterwards for the gangs.
 * Coins come last, from the finished net flowers. ScoreWin needs the winner's concealed tiles
 * without the winning tile, because it adds that tile itself.
 */
#include "engine/scoring.h"

#include <algorithm>
#include <bit>

#include "engine/hand_check.h"

namespace practice {
namespace {

constexpr int kBaseFlowers = 20;

// kSevenPairs + n stands for seven pairs with n fours among them, so the three values after
// kSevenPairs must stay free for these cases.
int PatternFlowers(uint8_t pattern) {
    switch (pattern) {
        case kAllTriplets:
            return 40;
        case kSevenPairs:
            return 60;
        case kSevenPairs + 1:
            return 120;
        case kSevenPairs + 2:
            return 240;
        case kSevenPairs + 3:
            return 320;
        default:
            return 0;
    }
}

int SuitFlowers(uint8_t suitKind) {
    switch (suitKind) {
        case kMixedOneSuit:
            return 40;
        case kPureOneSuit:
        case kWindsOnly:
            return 60;
        default:
            return 0;
    }
}

int WaitFlowers(uint8_t waitKind) {
    switch (waitKind) {
        case kEdgeWait:
        case kMiddleWait:
        case kSingleWait:
            return 2;
        case kLastMiddleWait:
            return 40;
        default:
            return 0;
    }
}

// A concealed gang takes no tile from another seat, so it neither breaks a concealed hand nor
// counts toward the four claimed melds.
bool IsClaimed(const Meld& m) {
    return m.kind != MeldKind::ConcealedGang;
}

// The place the winning tile took in a hand that waited on it alone.
uint8_t WaitKindOf(const Counts& before, const Counts& full, int melds, int winKind,
                   const Counts& open, bool sevenPairs) {
    // The waits are taken from the hand before the win. With two or more waiting tiles no place is
    // paid, however the winning tile fits.
    if (Waits(before, melds).size() != 1) return 0;
    if (sevenPairs) return kSingleWait;
    // A hand may split in several ways, so the places are gathered over all arrangements before
    // one is picked: the pair first, then the middle, then the edge.
    bool single = false, middle = false, edge = false;
    for (const Arrangement& a : Arrangements(full)) {
        for (const Group& g : a) {
            if (g.shape == Group::Shape::Pair && g.kind == winKind) single = true;
            if (g.shape != Group::Shape::Run) continue;
            if (winKind == g.kind + 1) middle = true;
            // g.kind is the lowest tile of the run. A 3 completing 1-2-3 lies two above a run
            // starting at rank 1; a 7 completing 7-8-9 is itself the start, at rank 7.
            if ((winKind == g.kind + 2 && KindRank(g.kind) == 1) ||
                (winKind == g.kind && KindRank(g.kind) == 7))
                edge = true;
        }
    }
    if (single) return kSingleWait;
    // Neither count includes the winning copy: one more in the hand and two lying open make 3, so
    // no other copy is left and the wait pays 40 instead of 2.
    if (middle) return before[winKind] + open[winKind] >= 3 ? kLastMiddleWait : kMiddleWait;
    if (edge) return kEdgeWait;
    return 0;
}

// Fills the winner's fields and returns the hu flowers.
int ScoreWin(const HandRecord& hand, const Win& win, const ScoringRules& rules, SeatSettlement& s) {
    const SeatHand& seat = hand.seats[win.seat];
    const int melds = static_cast<int>(seat.melds.size());
    const Counts before = CountOf(seat.concealed);
    Counts full = before;
    const int winKind = KindOf(win.tile);
    if (winKind >= 0) ++full[winKind];

    const bool sevenPairs = melds == 0 && IsSevenPairs(full);
    const std::vector<Arrangement> arrangements = Arrangements(full);
    if (sevenPairs) {
        // A kind held four times makes two of the seven pairs. Two such kinds give 3 + 2 = 5,
        // which PatternFlowers values at 240.
        const auto fours = std::count(full.begin(), full.end(), 4);
        s.huPattern = static_cast<uint8_t>(kSevenPairs + fours);
    } else if (std::any_of(arrangements.begin(), arrangements.end(), [](const Arrangement& a) {
                   // One arrangement without a run is enough. The melds need no look, since every
                   // MeldKind is three or four of one tile.
                   return std::none_of(a.begin(), a.end(),
                                       [](const Group& g) { return g.shape == Group::Shape::Run; });
               })) {
        s.huPattern = kAllTriplets;
    } else {
        s.huPattern = kPlainWin;
    }

    std::vector<Tile> all = seat.concealed;
    all.push_back(win.tile);
    for (const Meld& m : seat.melds)
        all.push_back(m.tile);
    int suits = 0;
    bool winds = false;
    for (Tile t : all) {
        if (IsWind(t)) winds = true;
        if (IsSuited(t)) suits |= Suit(t);
    }
    // The combined suit values are read as a bit set, so the number of set bits is the number of
    // different suits in hand and melds.
    const int suitCount = std::popcount(static_cast<unsigned>(suits));
    if (suitCount == 0) s.suitKind = kWindsOnly;
    if (suitCount == 1) s.suitKind = winds ? kMixedOneSuit : kPureOneSuit;
    if (suitCount == 2) s.missingSuit = 1;

    const auto claimed = std::count_if(seat.melds.begin(), seat.melds.end(), IsClaimed);
    if (claimed == 0) s.handOpenness = kConcealedHand;
    if (claimed == 4) s.handOpenness = kAllClaimed;

    s.waitKind = winKind >= 0 ? WaitKindOf(before, full, melds, winKind, hand.open, sevenPairs) : 0;

    int windSets = 0;
    for (const Meld& m : seat.melds)
        if (IsWind(m.tile)) ++windSets;
    // full leaves out the melds, so no wind set is counted twice. In seven pairs, four equal winds
    // are two pairs and not a set.
    if (!sevenPairs)
        for (int k = 27; k < kKinds; ++k)
            if (full[k] >= 3) ++windSets;
    s.windPairs = static_cast<uint8_t>(windSets);
    s.hardFlowers = static_cast<uint8_t>(seat.flowers.size());
    if (win.heaven) s.heavenEarth = kHeaven;
    if (win.earth) s.heavenEarth = kEarth;
    if (win.bloom == GangBloom::Big) s.gangBloom = kBigBloom;
    if (win.bloom == GangBloom::Small) s.gangBloom = kSmallBloom;
    s.winWay = win.payer < 0 ? kSelfDrawn : kWonOnDiscard;
    if (win.robbedGang) s.robbedGang = 1;

    int total = kBaseFlowers + PatternFlowers(s.huPattern) + SuitFlowers(s.suitKind) +
                WaitFlowers(s.waitKind) + 2 * windSets;
    if (s.missingSuit) total += 2;
    if (s.handOpenness == kConcealedHand) total += 20;
    if (s.handOpenness == kAllClaimed) total += 60;
    total += s.hardFlowers > 0 ? 2 * s.hardFlowers : 40;
    if (s.heavenEarth == kHeaven) total += 320;
    if (s.heavenEarth == kEarth) total += 40;
    if (s.gangBloom == kSmallBloom) total += 20;
    // The doubling follows all additions but precedes the cap: base 20, concealed hand 20 and no
    // flowers 40 make 80, doubled 160.
    if (s.gangBloom == kBigBloom) total *= 2;
    if (total > rules.cap) {
        total = rules.cap;
        s.dealerAndCap |= kCapped;
    }
    s.totalFlowers = static_cast<int16_t>(total);
    return total;
}

}  // namespace

Settlement Settle(const HandRecord& hand, const ScoringRules& rules) {
    Settlement out;
    for (int i = 0; i < kSeats; ++i) {
        SeatSettlement& s = out[i];
        s.baseStake = rules.baseStake;
        s.amountUnit = rules.amountUnit;
        if (i == hand.dealer) s.dealerAndCap |= kDealer;
    }
    // Both sides move together, so the net flowers of all seats add up to zero;
    // Table::CheckInvariants tests this on the coins.
    auto pay = [&out](int from, int to, int flowers) {
        out[from].flowers -= flowers;
        out[to].flowers += flowers;
    };

    for (const Win& win : hand.wins) {
        const int hu = ScoreWin(hand, win, rules, out[win.seat]);
        if (win.payer < 0) {
            for (int i = 0; i < kSeats; ++i)
                if (i != win.seat) pay(i, win.seat, hu);
        } else if (win.robbedGang) {
            // The gang's maker alone pays what a self-drawn win would bring from three seats: 240
            // for 80 hu flowers.
            pay(win.payer, win.seat, 3 * hu);
            out[win.payer].payAll = kPaysForRobbedGang;
            out[win.payer].winWay = kFedTheWin;
        } else {
            pay(win.payer, win.seat, hu);
            out[win.payer].winWay = kFedTheWin;
        }
    }

    for (int i = 0; i < kSeats; ++i) {
        const SeatHand& seat = hand.seats[i];
        for (const Meld& m : seat.melds) {
            if (m.kind == MeldKind::ConcealedGang) {
                ++out[i].concealedGangs;
                for (int j = 0; j < kSeats; ++j)
                    if (j != i) pay(j, i, 6);
            } else if (m.kind != MeldKind::Peng) {
                ++out[i].exposedGangs;
                if (m.from >= 0 && m.from < kSeats && m.from != i) pay(m.from, i, 10);
            }
        }
        out[i].flowerGangs = static_cast<uint8_t>(seat.flowerGangs);
        for (int g = 0; g < seat.flowerGangs; ++g)
            for (int j = 0; j < kSeats; ++j)
                if (j != i) pay(j, i, 10);
    }

    for (SeatSettlement& s : out)
        s.coins = s.flowers * rules.baseStake;
    return out;
}

}  // namespace practice
