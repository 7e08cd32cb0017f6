// The bots: what they let go of, what they claim, and whole hands of four bots.
#include <gtest/gtest.h>

#include "engine/bot.h"
#include "practice/practice_fixture.h"

namespace {

using namespace practice_test;

// Each hand holds fourteen tiles, one to let go. The open tiles matter because they lower the
// number of copies that can still be drawn.
struct DiscardCase {
    const char* what;
    const char* hand;
    std::vector<std::pair<const char*, int>> open;  // tiles lying open, how many
    const char* discard;
};

TEST(Bot, LetsGoOfWhatIsIsolated) {
    // With three 9d open and the fourth in the hand, no copy is left to pair it, so it goes before
    // 1d. In the last two cases six pairs stand beside 6d and 1z: one 1z open leaves two copies
    // against three of 6d, so 1z goes; with none open both have three left, and 6d goes although
    // it lies next to the 5d pair.
    const DiscardCase cases[] = {
        {"a lone wind before lone suit tiles", "123b 456b 789b 11z 1d 5c 3z", {}, "3z"},
        {"a lone terminal before a lone middle tile", "123b 456b 789b 555c 1d 5d", {}, "1d"},
        {"a tile whose copies are all out", "123b 456b 789b 555c 1d 9d", {{"9d", 3}}, "9d"},
        {"a tile that connects stays", "123b 456b 789b 11z 1d 5c 6c", {}, "1d"},
        {"a pair stays", "123b 456b 789b 11z 33d 7c", {}, "7c"},
        {"aiming for seven pairs, the single with fewer copies left goes",
         "11b 22c 33d 44b 77c 55d 6d 1z",
         {{"1z", 1}},
         "1z"},
        {"aiming for seven pairs, a single next to a pair is worth no more",
         "11b 22c 33d 44b 77c 55d 6d 1z",
         {},
         "6d"},
    };
    for (const DiscardCase& c : cases) {
        // Counts are kept by kind of tile, so each tile's text is turned into its kind first;
        // kinds not listed stay at zero.
        Counts open{};
        for (auto [tile, n] : c.open)
            open[KindOf(T(tile))] = static_cast<uint8_t>(n);
        EXPECT_EQ(ChooseDiscard(Tiles(c.hand), 0, open), T(c.discard)) << c.what;
    }
}

using BotTable = TableFixture;

// Hands with nothing much to claim, to fill the seats a test does not care about. Seat 0 holds
// fourteen tiles and the others thirteen, so they suit a deal with seat 0 as dealer; DealFront
// throws when the dealer's fourteenth tile is missing.
Hands Dull() {
    return {Tiles("147b 147c 147d 123z 25b"), Tiles("258b 258c 258d 4z 369b"),
            Tiles("369c 369d 1234z 589b"), Tiles("147b 147c 147d 123z 6b")};
}

TEST_F(BotTable, ClaimsWhatHelps) {
    // Seat 0 discards 5d: seat 1 may peng, seats 2 and 3 may win.
    Start({Tiles("5d 258b 369b 4z 789d 67c 1c"), Tiles("55d 147b 258c 369c 3z 9b"),
           Tiles("123b 456b 789b 123c 5d"), Tiles("456c 789c 111z 22z 46d")},
          0);
    Accept(table.Discard(0, T("5d")));
    // ChooseMove only proposes. The table is unchanged by it, so seats 1 and 2 can both be asked
    // about the same discard.
    const Move peng = ChooseMove(table, 1);
    EXPECT_FALSE(peng.discard);
    EXPECT_EQ(peng.action, Action::Peng);
    EXPECT_EQ(peng.tile, T("5d"));
    // Seat 2 holds four runs and a lone 5d, which the discard pairs.
    EXPECT_EQ(ChooseMove(table, 2).action, Action::Hu);

    // With five pairs a peng would spoil seven pairs.
    events.clear();
    Start({Tiles("5d 258b 369b 4z 789d 67c 1c"), Tiles("55d 11b 22c 33c 44b 9c 9b 7b"),
           Tiles("147c 369d 1234z 78b 2c"), Dull()[3]},
          0);
    Accept(table.Discard(0, T("5d")));
    // Seat 1 could peng with its 55d, but that would break one of the pairs 11b 22c 33c 44b 55d.
    EXPECT_EQ(ChooseMove(table, 1).action, Action::Pass);

    // Holding the other three, it gangs.
    events.clear();
    Start({Tiles("5d 258b 369b 4z 789d 67c 1c"), Tiles("555d 147b 258c 369c 3z"),
           Tiles("147c 369d 1234z 78b 2c"), Dull()[3]},
          0);
    Accept(table.Discard(0, T("5d")));
    EXPECT_EQ(ChooseMove(table, 1).action, Action::Gang);
}

TEST_F(BotTable, DeclaresTingThenLetsEachDrawnTileGoAndWinsWhenItCan) {
    Hands hands = Dull();
    // Without 9d these are three runs and the pairs 11b and 55d, a ready hand waiting on 1b or 5d.
    hands[0] = Tiles("11b 456b 789b 123c 55d 9d");
    Start(hands, 0);
    const Move ting = ChooseMove(table, 0);
    EXPECT_EQ(ting.action, Action::Ting);
    // Declaring ting does not discard by itself: the same seat is asked again and then lets 9d go.
    Accept(PlayMove(table, 0, ting));
    const Move discard = ChooseMove(table, 0);
    EXPECT_TRUE(discard.discard);
    EXPECT_EQ(discard.tile, T("9d"));

    events.clear();
    // Four runs and a pair straight from the deal, so the dealer wins before any discard.
    hands[0] = Tiles("123b 456b 789b 55d 123c");
    Start(hands, 0);
    EXPECT_EQ(ChooseMove(table, 0).action, Action::Hu);
}

TEST(Bot, FourBotsPlayWholeHandsByTheRules) {
    Table table(2024);
    int dealer = 0, won = 0;
    const int hands = 200;
    for (int hand = 0; hand < hands; ++hand) {
        table.StartHand(dealer);
        // The limit on steps turns a hand that never ends into a failure instead of a hang.
        for (int step = 0; table.CurrentPhase() != Phase::Ended; ++step) {
            ASSERT_LT(step, 2000) << "hand " << hand << " does not end";
            // Several seats may be awaited at once after a discard; the lowest one moves first.
            // Reaching kSeats means that nobody is awaited although the hand goes on.
            int seat = 0;
            while (seat < kSeats && !table.Awaiting(seat))
                ++seat;
            ASSERT_LT(seat, kSeats) << "hand " << hand << " awaits nobody";
            const MoveResult r = PlayMove(table, seat, ChooseMove(table, seat));
            ASSERT_TRUE(r.accepted) << "hand " << hand << ": " << r.reason;
            ASSERT_EQ(table.CheckInvariants(), "") << "hand " << hand;
        }
        for (const Event& e : table.TakeEvents())
            if (const auto* end = std::get_if<HandEnded>(&e)) {
                // The dealer carries over into the next hand as the table decided it. A hand may
                // also end without winners, which is why only some are counted as won.
                dealer = end->nextDealer;
                if (!end->winners.empty()) ++won;
            }
    }
    // Bots that keep pairs and sets win most hands of a table without run claims.
    EXPECT_GT(won, hands / 2);
}

TEST(Bot, MovesFromAnywhereNeverBreakTheTable) {
    // Between the bots' moves, moves of any seat, claim and tile code arrive, as a client might
    // send them; whatever is accepted or refused, the table stays sound.
    Table table(99);
    Rng rng(4);
    int dealer = 0, refused = 0;
    for (int hand = 0; hand < 60; ++hand) {
        table.StartHand(dealer);
        for (int step = 0; table.CurrentPhase() != Phase::Ended; ++step) {
            ASSERT_LT(step, 4000) << "hand " << hand << " does not end";
            // Seats from -1 to 4, one beyond each end of the real 0 to 3; the tile below may be
            // any byte, whether or not it stands for a tile.
            const int seat = static_cast<int>(rng.Below(6)) - 1;
            const Tile tile = static_cast<Tile>(rng.Below(256));
            const MoveResult r = rng.Below(2) == 0
                                     ? table.Discard(seat, tile)
                                     : table.Claim(seat, static_cast<Action>(rng.Below(256)), tile);
            if (!r.accepted) ++refused;
            ASSERT_EQ(table.CheckInvariants(), "") << "hand " << hand;
            // The random move may itself have ended the hand. Nobody need be awaited then, and the
            // search below would fail the test for no reason.
            if (table.CurrentPhase() == Phase::Ended) break;
            int next = 0;
            while (next < kSeats && !table.Awaiting(next))
                ++next;
            ASSERT_LT(next, kSeats);
            // Whatever random move was accepted before, the bot must still find one that the table
            // accepts.
            ASSERT_TRUE(PlayMove(table, next, ChooseMove(table, next)).accepted);
            ASSERT_EQ(table.CheckInvariants(), "") << "hand " << hand;
        }
        for (const Event& e : table.TakeEvents())
            if (const auto* end = std::get_if<HandEnded>(&e)) dealer = end->nextDealer;
    }
    // Guards the test itself: without a single refusal the random moves would not have tried the
    // table's checks.
    EXPECT_GT(refused, 0);
}

}  // namespace
