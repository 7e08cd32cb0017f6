// The practice table's scoring: what a winning hand is worth, who pays whom, and the fields the
// settlement shows.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/scoring.h"
#include "practice/practice_fixture.h"

namespace {

using namespace practice_test;

struct WinCase {
    const char* what;
    const char* concealed;  // the winner's, without the winning tile
    std::vector<Meld> melds;
    const char* flowers;
    const char* tile;
    int payer;  // -1: self-drawn
    GangBloom bloom;
    bool earth;
    int openCopies;  // copies of the winning tile lying open
    uint8_t pattern, suit, openness, missing, wait, windPairs;
    int hu;
};

TEST(Scoring, WhatAWinningHandIsWorth) {
    const std::vector<Meld> noMelds;
    const std::vector<Meld> threeClaimed = {{MeldKind::Peng, T("3b"), 1},
                                            {MeldKind::Peng, T("1z"), 2},
                                            {MeldKind::ExposedGang, T("9d"), 1}};
    const std::vector<Meld> fourPengs = {{MeldKind::Peng, T("1b"), 1},
                                         {MeldKind::Peng, T("2c"), 2},
                                         {MeldKind::Peng, T("3d"), 1},
                                         {MeldKind::Peng, T("9b"), 2}};
    const GangBloom none = GangBloom::None;
    const WinCase cases[] = {
        // 20 + concealed 20 + one flower 2
        {"a plain win with two waits", "123b 456b 789b 123c 45d", noMelds, "1f", "6d", 1, none,
         false, 0, kPlainWin, 0, kConcealedHand, 0, 0, 0, 42},
        // 20 + all threes 40 + the single wait 2 + a wind set 2 + no flowers 40
        {"all threes with claimed melds", "111c 2z", threeClaimed, "", "2z", 1, none, false, 0,
         kAllTriplets, 0, 0, 0, kSingleWait, 1, 104},
        // 20 + seven pairs with a four 120 + concealed 20 + single wait 2 + two flowers 4
        {"seven pairs with four equal tiles", "1111b 22b 33c 44c 55d 1z", noMelds, "12f", "1z", -1,
         none, false, 0, kSevenPairs + 1, 0, kConcealedHand, 0, kSingleWait, 0, 166},
        // 20 + one suit 60 + concealed 20 + a flower 2; nine waits, so no wait kind
        {"one suit only", "1112345678999b", noMelds, "3f", "5b", 1, none, false, 0, kPlainWin,
         kPureOneSuit, kConcealedHand, 0, 0, 0, 102},
        // 20 + one suit and winds 40 + concealed 20 + single wait 2 + wind set 2 + no flowers 40
        {"one suit and winds", "123b 456b 789b 111z 2z", noMelds, "", "2z", 1, none, false, 0,
         kPlainWin, kMixedOneSuit, kConcealedHand, 0, kSingleWait, 1, 124},
        // Only seven pairs can be winds only: 20 + three fours 320 + winds 60 + concealed 20 +
        // single 2 + no flowers 40, capped at 320.
        {"winds only", "1111z 2222z 3333z 4z", noMelds, "", "4z", 1, none, false, 0,
         kSevenPairs + 3, kWindsOnly, kConcealedHand, 0, kSingleWait, 0, 320},
        // 20 + all threes 40 + four claimed melds 60 + single 2 + no flowers 40
        {"four claimed melds, won on the last tile", "5d", fourPengs, "", "5d", 1, none, false, 0,
         kAllTriplets, 0, kAllClaimed, 0, kSingleWait, 0, 162},
        // 20 + two suits 2 + concealed 20 + edge 2 + no flowers 40
        {"two suits and the edge of 1-2-3", "123b 456b 789b 12c 55c", noMelds, "", "3c", 1, none,
         false, 0, kPlainWin, 0, kConcealedHand, 1, kEdgeWait, 0, 84},
        // 20 + concealed 20 + middle 2 + no flowers 40
        {"the middle of a run", "123b 456b 789c 11d 46d", noMelds, "", "5d", 1, none, false, 2,
         kPlainWin, 0, kConcealedHand, 0, kMiddleWait, 0, 82},
        {"the middle of a run on its last copy", "123b 456b 789c 11d 46d", noMelds, "", "5d", 1,
         none, false, 3, kPlainWin, 0, kConcealedHand, 0, kLastMiddleWait, 0, 120},
        // the same with two copies open and one in the own hand; two suits 2
        {"the middle of a run on the last copy, one held in the hand", "123b 456b 11z 456d 46d",
         noMelds, "", "5d", 1, none, false, 2, kPlainWin, 0, kConcealedHand, 1, kLastMiddleWait, 0,
         122},
        // 42 + earth 40
        {"before the first discard", "123b 456b 789b 123c 45d", noMelds, "1f", "6d", 1, none, true,
         0, kPlainWin, 0, kConcealedHand, 0, 0, 0, 82},
        // 42 + small bloom 20
        {"self-drawn after an exposed gang", "123b 456b 789b 123c 45d", noMelds, "1f", "6d", -1,
         GangBloom::Small, false, 0, kPlainWin, 0, kConcealedHand, 0, 0, 0, 62},
        // 42 doubled
        {"self-drawn after a concealed gang", "123b 456b 789b 123c 45d", noMelds, "1f", "6d", -1,
         GangBloom::Big, false, 0, kPlainWin, 0, kConcealedHand, 0, 0, 0, 84},
    };
    for (const WinCase& c : cases) {
        HandRecord hand;
        hand.dealer = 3;
        hand.seats[0] = {Tiles(c.concealed), c.melds, Tiles(c.flowers), 0};
        Win win;
        win.seat = 0;
        win.tile = T(c.tile);
        win.payer = c.payer;
        win.bloom = c.bloom;
        win.earth = c.earth;
        hand.wins = {win};
        hand.open[KindOf(win.tile)] = static_cast<uint8_t>(c.openCopies);
        const Settlement s = Settle(hand, ScoringRules{});
        const SeatSettlement& w = s[0];
        EXPECT_EQ(w.huPattern, c.pattern) << c.what;
        EXPECT_EQ(w.suitKind, c.suit) << c.what;
        EXPECT_EQ(w.handOpenness, c.openness) << c.what;
        EXPECT_EQ(w.missingSuit, c.missing) << c.what;
        EXPECT_EQ(w.waitKind, c.wait) << c.what;
        EXPECT_EQ(w.windPairs, c.windPairs) << c.what;
        EXPECT_EQ(w.hardFlowers, Tiles(c.flowers).size()) << c.what;
        EXPECT_EQ(w.totalFlowers, c.hu) << c.what;
        EXPECT_EQ(w.heavenEarth, c.earth ? kEarth : 0) << c.what;
        EXPECT_EQ(w.winWay, c.payer < 0 ? kSelfDrawn : kWonOnDiscard) << c.what;
        // Paid by the discarder, or by each other seat when self-drawn; an exposed gang of the
        // cases was made on the payer's discard and adds its 10.
        int gangs = 0;
        for (const Meld& m : c.melds)
            if (m.kind == MeldKind::ExposedGang) gangs += 10;
        EXPECT_EQ(w.flowers, (c.payer < 0 ? 3 * c.hu : c.hu) + gangs) << c.what;
        if (c.payer >= 0) {
            EXPECT_EQ(s[c.payer].flowers, -c.hu - gangs) << c.what;
            EXPECT_EQ(s[c.payer].winWay, kFedTheWin) << c.what;
        }
        for (int i = 1; i < kSeats; ++i)
            EXPECT_EQ(s[i].huPattern, 0) << c.what;
        EXPECT_EQ(s[3].dealerAndCap, kDealer) << c.what;
    }
}

TEST(Scoring, HuFlowersStopAtTheCap) {
    HandRecord hand;
    hand.dealer = 0;
    hand.seats[0].concealed = Tiles("1111b 22b 33c 44c 55d 1z");
    hand.wins = {Win{0, T("1z"), -1, false, GangBloom::Big, false, false}};
    ScoringRules rules;
    const Settlement s = Settle(hand, rules);
    // 20 + seven pairs with a four 120 + concealed 20 + single wait 2 + no flowers 40, doubled.
    EXPECT_EQ(s[0].totalFlowers, 320);
    EXPECT_EQ(s[0].dealerAndCap, kDealer | kCapped);
    EXPECT_EQ(s[0].gangBloom, kBigBloom);
    rules.cap = 1000;
    EXPECT_EQ(Settle(hand, rules)[0].totalFlowers, 404);
}

TEST(Scoring, GangsPayInADrawnHandAndCoinsFollowTheStake) {
    HandRecord hand;
    hand.dealer = 1;
    hand.seats[0].melds = {{MeldKind::ConcealedGang, T("5b"), -1}};
    hand.seats[1].melds = {{MeldKind::ExposedGang, T("7c"), 2}};
    hand.seats[2].melds = {{MeldKind::AddedGang, T("3d"), 3}};
    hand.seats[3].flowerGangs = 1;
    ScoringRules rules;
    rules.baseStake = 5;
    const Settlement s = Settle(hand, rules);
    // Concealed gang 6 from each; exposed and added gangs 10 from their discarder; a flower gang
    // 10 from each.
    const int flowers[kSeats] = {18 - 10, -6 + 10 - 10, -6 - 10 + 10 - 10, -6 - 10 + 30};
    int sum = 0;
    for (int i = 0; i < kSeats; ++i) {
        EXPECT_EQ(s[i].flowers, flowers[i]) << i;
        EXPECT_EQ(s[i].coins, 5 * flowers[i]) << i;
        EXPECT_EQ(s[i].baseStake, 5);
        EXPECT_EQ(s[i].amountUnit, 1);
        EXPECT_EQ(s[i].huPattern, 0);
        EXPECT_EQ(s[i].winWay, 0);
        sum += s[i].coins;
    }
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(s[0].concealedGangs, 1);
    EXPECT_EQ(s[1].exposedGangs, 1);
    EXPECT_EQ(s[2].exposedGangs, 1) << "an added gang counts with the exposed ones";
    EXPECT_EQ(s[3].flowerGangs, 1);
    EXPECT_EQ(s[1].dealerAndCap, kDealer);
}

TEST(Scoring, SeveralWinnersOnOneDiscardAreEachPaidByTheDiscarder) {
    HandRecord hand;
    hand.dealer = 0;
    hand.seats[1].concealed = Tiles("123b 456b 789b 123c 5d");
    hand.seats[2].concealed = Tiles("456c 789c 111z 22z 46d");
    hand.wins = {Win{1, T("5d"), 0}, Win{2, T("5d"), 0}};
    const Settlement s = Settle(hand, ScoringRules{});
    EXPECT_EQ(s[1].winWay, kWonOnDiscard);
    EXPECT_EQ(s[2].winWay, kWonOnDiscard);
    EXPECT_EQ(s[0].winWay, kFedTheWin);
    EXPECT_GT(s[1].totalFlowers, 0);
    EXPECT_GT(s[2].totalFlowers, 0);
    EXPECT_EQ(s[1].flowers, s[1].totalFlowers);
    EXPECT_EQ(s[2].flowers, s[2].totalFlowers);
    EXPECT_EQ(s[0].flowers, -s[1].totalFlowers - s[2].totalFlowers);
    EXPECT_EQ(s[3].flowers, 0);
}

}  // namespace
