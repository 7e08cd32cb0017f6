// The practice table's game: the deal, flowers, turns, claims and their priority, ting, robbing
// a gang, refused moves and the wall's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "practice/practice_fixture.h"

namespace {

using namespace practice_test;

// Hands in which nobody can claim anything at the start.
Hands DullHands() {
    // Seat 0 holds fourteen tiles and the others thirteen, so seat 0 has to be the dealer unless
    // the hands are swapped. No hand holds two equal tiles, which rules out a peng or gang on a
    // discard. Tile order matters too: tests compare the deal with it and take index 13 as the
    // dealer's last draw.
    return {Tiles("147b 147c 147d 123z 25b"), Tiles("258b 258c 258d 4z 369b"),
            Tiles("369c 369d 1234z 589b"), Tiles("147b 147c 147d 123z 6b")};
}

using PracticeTable = TableFixture;

// Checks the event list by position: index 0 starts the hand, 1 to 12 are the blocks of four, 13
// to 17 the single draws, and 18 the dealer's first turn, 19 events in all.
TEST_F(PracticeTable, DealsThreeRoundsOfFourThenTheThirteenthTilesAndTheDealersFourteenth) {
    for (int dealer : {0, 2}) {
        events.clear();
        Hands hands = DullHands();
        std::swap(hands[0], hands[dealer]);  // the dealer holds the fourteen
        Start(hands, dealer);
        ASSERT_GE(events.size(), 18u);
        const auto* started = std::get_if<HandStarted>(&events[0]);
        ASSERT_TRUE(started);
        EXPECT_EQ(started->dealer, dealer);
        for (int i = 0; i < 12; ++i) {
            const auto* dealt = std::get_if<TilesDealt>(&events[1 + i]);
            ASSERT_TRUE(dealt) << i;
            // Dealing starts at the dealer and wraps round: with dealer 2, i = 3 gives (2 + 3) % 4
            // = seat 1.
            const int seat = (dealer + i) % kSeats;
            EXPECT_EQ(dealt->seat, seat);
            const std::vector<Tile>& h = hands[seat];
            // The round picks the block within the seat's hand: i = 5 is round 1, which is
            // compared from h[4] on.
            const int round = i / kSeats;
            EXPECT_TRUE(
                std::equal(dealt->tiles.begin(), dealt->tiles.end(), h.begin() + 4 * round));
        }
        for (int i = 0; i < 5; ++i) {
            const auto* drawn = std::get_if<TileDrawn>(&events[13 + i]);
            ASSERT_TRUE(drawn) << i;
            const int seat = (dealer + i) % kSeats;
            EXPECT_EQ(drawn->seat, seat);
            // The first four draws are each seat's thirteenth tile, index 12. At i = 4 the seat
            // has wrapped back to the dealer, whose fourteenth tile is at index 13.
            EXPECT_EQ(drawn->tile, hands[seat][i < 4 ? 12 : 13]);
            EXPECT_FALSE(drawn->fromBack);
        }
        const auto* turn = std::get_if<TurnOffered>(&events.at(18));
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->seat, dealer);
        EXPECT_TRUE(turn->discardDue);
        // An empty mask with discardDue set means the dealer has nothing to claim or decline and
        // simply owes a discard.
        EXPECT_EQ(turn->allowed, 0);
        EXPECT_EQ(events.size(), 19u);
        EXPECT_EQ(table.CheckInvariants(), "");
    }
}

// The second list given to Start is used up from the back of the wall in the order written: the
// seven replacements of the deal take 4b to 3c, which leaves 9c for the flower drawn in play.
// Adding or removing a flower in these hands shifts every later replacement.
TEST_F(PracticeTable, FlowersAndDragonsAreLaidOutAndReplacedFromTheBack) {
    Hands hands = DullHands();
    hands[1] = Tiles("3f 258b 258c 5z 258d 369b");  // a flower and the red dragon
    hands[2] = Tiles("666z 369c 369d 1234z");       // three green dragons
    // Replacements: seat 1 gets 4b, then a flower, replaced in turn; seat 2's fourth green dragon
    // comes as a replacement and completes a flower gang.
    Start(hands, 0, Tiles("2f"), Tiles("4b 1f 7d 6z 1c 2c 3c 9c"));
    const auto flowers = All<FlowerReplaced>();
    ASSERT_EQ(flowers.size(), 7u);
    // Seat 1 finishes, including the flower it got as a replacement, before seat 2 begins. Seat 2
    // lays out four 6z, and only the entry for the fourth carries the gang flag.
    const std::vector<std::tuple<int, Tile, Tile, bool>> expected = {
        {1, T("3f"), T("4b"), false}, {1, T("5z"), T("1f"), false}, {1, T("1f"), T("7d"), false},
        {2, T("6z"), T("6z"), false}, {2, T("6z"), T("1c"), false}, {2, T("6z"), T("2c"), false},
        {2, T("6z"), T("3c"), true}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [seat, flower, replacement, gang] = expected[i];
        EXPECT_EQ(flowers[i].seat, seat) << i;
        EXPECT_EQ(flowers[i].flower, flower) << i;
        EXPECT_EQ(flowers[i].replacement, replacement) << i;
        EXPECT_EQ(flowers[i].flowerGang, gang) << i;
    }
    // Flowers are kept in the order they were laid out, so the replacement flower 1f comes last,
    // after the two that were dealt.
    EXPECT_EQ(table.Seat(1).flowers, Tiles("3f 5z 1f"));
    EXPECT_EQ(table.Seat(2).flowerGangs, 1);
    EXPECT_TRUE(std::holds_alternative<TurnOffered>(events.back()));
    EXPECT_EQ(table.CheckInvariants(), "");

    // A flower drawn in play is shown drawn, then replaced from the back.
    events.clear();
    // Nobody can claim 5b, so this one call also passes the turn: the events after the discard are
    // seat 1's draw of 2f from the front and its replacement.
    Accept(table.Discard(0, T("5b")));
    ASSERT_GE(events.size(), 3u);
    const auto* drawn = std::get_if<TileDrawn>(&events[1]);
    const auto* replaced = std::get_if<FlowerReplaced>(&events[2]);
    ASSERT_TRUE(drawn && replaced);
    EXPECT_EQ(drawn->tile, T("2f"));
    EXPECT_EQ(replaced->seat, 1);
    EXPECT_EQ(replaced->replacement, T("9c"));
    // The drawn tile is now the replacement, not the flower that was shown first.
    EXPECT_EQ(table.Drawn(), T("9c"));
}

// Seat 0 discards 5d: seat 1 may peng it, seats 2 and 3 may win on it.
Hands PriorityHands() {
    // The hands use up all four 5d. Seat 1 has two, enough for a peng but not a gang; seat 2 waits
    // on 5d to pair its single one, and seat 3 waits on it between 4d and 6d.
    return {Tiles("5d 258b 369b 4z 789d 67c 1c"), Tiles("55d 147b 258c 369c 3z 9b"),
            Tiles("123b 456b 789b 123c 5d"), Tiles("456c 789c 111z 22z 46d")};
}

// Answers to the offers on one discard; the discard is settled by the last of them, not before.
struct PriorityCase {
    const char* what;
    // Given in this order. A seat left out has not answered by the time the discard is settled.
    std::vector<std::pair<int, Action>> answers;
    std::vector<int> winners;  // the seats that win, or none and then:
    int claimer;               // the seat that pengs or gangs (-1: the next seat draws)
    // Read only when claimer is a seat; rows without a claimer put Pass here as a filler.
    Action claim;
};

// Each row replays the same discard with other answers. An accepted peng is only held while a seat
// that could win has yet to answer, and a hu makes the peng seat's answer unnecessary, but the
// other possible winner must still be heard.
TEST_F(PracticeTable, HuBeatsPengAndSeveralSeatsMayWinOnOneDiscard) {
    const PriorityCase cases[] = {
        {"peng when both winners pass",
         {{1, Action::Peng}, {2, Action::Pass}, {3, Action::Pass}},
         {},
         1,
         Action::Peng},
        {"a hu after the peng takes the tile",
         {{1, Action::Peng}, {2, Action::Hu}, {3, Action::Pass}},
         {2},
         -1,
         Action::Pass},
        {"two winners, the peng seat unasked",
         {{2, Action::Hu}, {3, Action::Hu}},
         {2, 3},
         -1,
         Action::Pass},
        {"one winner once the other passes",
         {{3, Action::Hu}, {2, Action::Pass}},
         {3},
         -1,
         Action::Pass},
        {"nobody claims: the next seat draws",
         {{2, Action::Pass}, {3, Action::Pass}, {1, Action::Pass}},
         {},
         -1,
         Action::Pass},
    };
    for (const PriorityCase& c : cases) {
        // Without this, the announcements of earlier rows would be counted again by All and Ended.
        events.clear();
        Start(PriorityHands(), 0);
        Accept(table.Discard(0, T("5d")));
        EXPECT_EQ(table.Allowed(1), Bit(Action::Peng) | Bit(Action::Pass)) << c.what;
        EXPECT_EQ(table.Allowed(2), Bit(Action::Hu) | Bit(Action::Pass)) << c.what;
        EXPECT_EQ(table.Allowed(3), Bit(Action::Hu) | Bit(Action::Pass)) << c.what;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            // Checked before each answer, so a discard settled too early fails here. In the first
            // row the peng comes first, yet the phase must stay open for seats 2 and 3.
            EXPECT_EQ(table.CurrentPhase(), Phase::Claims) << c.what << ": answer " << i;
            auto [seat, action] = c.answers[i];
            Accept(table.Claim(seat, action, T("5d")));
        }
        EXPECT_NE(table.CurrentPhase(), Phase::Claims) << c.what;
        const HandEnded* end = Ended();
        if (!c.winners.empty()) {
            ASSERT_TRUE(end) << c.what;
            EXPECT_EQ(end->winners, c.winners) << c.what;
            // One announcement per winner and none for a peng that lost: in the second row seat
            // 1's peng was accepted, but the list holds just seat 2's hu.
            const auto hu = All<ClaimAnnounced>();
            ASSERT_EQ(hu.size(), c.winners.size()) << c.what;
            for (const ClaimAnnounced& a : hu) {
                EXPECT_EQ(a.action, Action::Hu);
                EXPECT_EQ(a.from, 0);
                // In the announcement winners is a count, while in HandEnded it is the list of
                // seats. With two winners, both announcements say 2.
                EXPECT_EQ(a.winners, static_cast<int>(c.winners.size()));
            }
            for (int w : c.winners)
                EXPECT_EQ(end->settlement[w].winWay, kWonOnDiscard) << c.what;
            EXPECT_EQ(end->settlement[0].winWay, kFedTheWin) << c.what;
        } else if (c.claimer >= 0) {
            EXPECT_FALSE(end) << c.what;
            const auto claims = All<ClaimAnnounced>();
            ASSERT_EQ(claims.size(), 1u) << c.what;
            EXPECT_EQ(claims[0].seat, c.claimer);
            EXPECT_EQ(claims[0].action, c.claim);
            EXPECT_EQ(table.Active(), c.claimer);
            // A peng takes the turn without a draw, so the claimer owes a discard straight away.
            EXPECT_TRUE(table.DiscardDue(c.claimer));
            EXPECT_TRUE(table.Seat(0).pool.empty()) << "the claimed discard leaves the pool";
        } else {
            EXPECT_FALSE(end) << c.what;
            // Seat 1 becomes active by turn order here, although it also passed; the unclaimed 5d
            // stays in seat 0's pool and the new tile comes from the front.
            EXPECT_EQ(table.Active(), 1) << c.what;
            EXPECT_EQ(table.Seat(0).pool, Tiles("5d"));
            EXPECT_FALSE(All<TileDrawn>().back().fromBack);
        }
    }
}

// Seat 0 discards 5d: seat 1 holds the other three, seat 2 may win on it.
Hands GangHands() {
    // Seat 0's 5d and seat 1's three make up all four. Seat 2 has three sequences and a pair and
    // needs 5d between its 4d and 6d; seat 3 can do nothing with it.
    return {Tiles("5d 258b 369b 4z 789d 67c 1c"), Tiles("555d 147b 258c 369c 3z"),
            Tiles("123b 456b 789b 11c 46d"), Tiles("147c 369d 1234z 78b 2c")};
}

// Seat 2 is the only possible winner, so its hu settles the discard even when seat 1 has not
// answered, while a gang by seat 1 has to wait for seat 2's pass.
TEST_F(PracticeTable, HuBeatsGangAndAGangDrawsItsReplacementFromTheBack) {
    const PriorityCase cases[] = {
        {"gang when the winner passes",
         {{1, Action::Gang}, {2, Action::Pass}},
         {},
         1,
         Action::Gang},
        {"a hu after the gang takes the tile",
         {{1, Action::Gang}, {2, Action::Hu}},
         {2},
         -1,
         Action::Pass},
        {"a hu settles it at once", {{2, Action::Hu}}, {2}, -1, Action::Pass},
        {"peng instead of gang", {{2, Action::Pass}, {1, Action::Peng}}, {}, 1, Action::Peng},
    };
    for (const PriorityCase& c : cases) {
        events.clear();
        // 8c is placed at the back of the wall, so a gang's replacement can be recognised by its
        // tile as well as by its flag.
        Start(GangHands(), 0, {}, Tiles("8c"));
        Accept(table.Discard(0, T("5d")));
        // Three matching tiles allow the smaller claim as well, so seat 1 may choose between gang
        // and peng.
        EXPECT_EQ(table.Allowed(1), Bit(Action::Gang) | Bit(Action::Peng) | Bit(Action::Pass));
        EXPECT_EQ(table.Allowed(3), 0);
        for (auto [seat, action] : c.answers) {
            EXPECT_EQ(table.CurrentPhase(), Phase::Claims) << c.what;
            Accept(table.Claim(seat, action, T("5d")));
        }
        const HandEnded* end = Ended();
        if (!c.winners.empty()) {
            ASSERT_TRUE(end) << c.what;
            EXPECT_EQ(end->winners, c.winners) << c.what;
            // The checks below are for hands that go on with seat 1's meld, which a win rules out.
            continue;
        }
        ASSERT_FALSE(end) << c.what;
        const auto claims = All<ClaimAnnounced>();
        ASSERT_EQ(claims.size(), 1u) << c.what;
        EXPECT_EQ(claims[0].seat, 1);
        EXPECT_EQ(claims[0].action, c.claim) << c.what;
        EXPECT_EQ(claims[0].from, 0);
        const auto draws = All<TileDrawn>();
        if (c.claim == Action::Gang) {
            EXPECT_TRUE(draws.back().fromBack) << c.what;
            EXPECT_EQ(draws.back().seat, 1);
            EXPECT_EQ(draws.back().tile, T("8c"));
            EXPECT_EQ(table.Seat(1).melds.at(0).kind, MeldKind::ExposedGang);
        } else {
            // The five draws are those of the deal: four thirteenth tiles and the dealer's
            // fourteenth.
            EXPECT_EQ(draws.size(), 5u) << "a peng draws nothing";
            EXPECT_EQ(table.Seat(1).melds.at(0).kind, MeldKind::Peng);
        }
        EXPECT_TRUE(table.DiscardDue(1));
    }
}

struct RefusedCase {
    const char* what;
    int phase;  // 0: seat 0's turn; 1: the claims on seat 0's 5d; 2: the hand has ended
    // Gets the table as an argument and runs after the row's phase has been set up, so the move
    // meets exactly that state.
    std::function<MoveResult(Table&)> move;
};

// Takes a snapshot of the table, makes one bad move and compares. A refusal must give a reason,
// emit no event and leave phase, hands, pools and offers as they were.
TEST_F(PracticeTable, IllegalMovesAreRefusedAndChangeNothing) {
    // Where a row tests timing, the seat can hold the tile it names, so that a missing tile is not
    // the cause: seat 1 does have 9b, yet may not discard it while claims are open or after the
    // end.
    const RefusedCase cases[] = {
        {"a discard out of turn", 0, [](Table& t) { return t.Discard(1, T("258b")); }},
        {"a tile not held", 0, [](Table& t) { return t.Discard(0, T("9c")); }},
        {"a flower is never held", 0, [](Table& t) { return t.Discard(0, T("1f")); }},
        {"an unknown tile code", 0, [](Table& t) { return t.Discard(0, 0xFF); }},
        {"peng on the own turn", 0, [](Table& t) { return t.Claim(0, Action::Peng, T("5d")); }},
        {"hu with a hand that does not win", 0, [](Table& t) { return t.Claim(0, Action::Hu); }},
        {"a concealed gang without four", 0,
         [](Table& t) { return t.Claim(0, Action::ConcealedGang, T("5d")); }},
        {"a pass with nothing offered", 0, [](Table& t) { return t.Claim(2, Action::Pass); }},
        {"a seat that does not exist", 0, [](Table& t) { return t.Discard(4, T("5d")); }},
        {"a negative seat", 0, [](Table& t) { return t.Claim(-1, Action::Pass); }},
        {"an action value that names no claim", 0,
         [](Table& t) { return t.Claim(0, static_cast<Action>(2)); }},
        {"hu not offered", 1, [](Table& t) { return t.Claim(1, Action::Hu); }},
        {"peng naming another tile", 1, [](Table& t) { return t.Claim(1, Action::Peng, T("6d")); }},
        {"gang with two tiles", 1, [](Table& t) { return t.Claim(1, Action::Gang, T("5d")); }},
        {"the discarder claims its own discard", 1,
         [](Table& t) { return t.Claim(0, Action::Peng, T("5d")); }},
        {"a discard while claims are open", 1, [](Table& t) { return t.Discard(1, T("9b")); }},
        {"a discard after the hand", 2, [](Table& t) { return t.Discard(1, T("9b")); }},
        {"a claim after the hand", 2, [](Table& t) { return t.Claim(1, Action::Pass); }},
    };
    for (const RefusedCase& c : cases) {
        events.clear();
        Start(PriorityHands(), 0);
        // The phases build on each other: phase 2 also goes through this discard before its two
        // wins.
        if (c.phase >= 1) Accept(table.Discard(0, T("5d")));
        if (c.phase == 2) {
            // Both possible winners have to answer before the hand ends; seat 1's open peng offer
            // does not hold it up.
            Accept(table.Claim(2, Action::Hu));
            Accept(table.Claim(3, Action::Hu));
        }
        // These are copies, so they keep the old state whatever the move does to the table.
        const std::array<SeatState, kSeats> before = {table.Seat(0), table.Seat(1), table.Seat(2),
                                                      table.Seat(3)};
        std::array<ActionMask, kSeats> allowed{};
        for (int i = 0; i < kSeats; ++i)
            allowed[i] = table.Allowed(i);
        const Phase phase = table.CurrentPhase();
        const MoveResult r = c.move(table);
        EXPECT_FALSE(r.accepted) << c.what;
        EXPECT_FALSE(r.reason.empty()) << c.what;
        // Asks the table directly instead of reading the fixture's list, so an event left behind
        // by the refused move would show up here.
        EXPECT_TRUE(table.TakeEvents().empty()) << c.what;
        EXPECT_EQ(table.CurrentPhase(), phase) << c.what;
        for (int i = 0; i < kSeats; ++i) {
            EXPECT_EQ(table.Seat(i).concealed, before[i].concealed) << c.what;
            EXPECT_EQ(table.Seat(i).pool, before[i].pool) << c.what;
            EXPECT_EQ(table.Allowed(i), allowed[i]) << c.what;
        }
        EXPECT_EQ(table.CheckInvariants(), "") << c.what;
    }
}

// A pass is final for that discard: seat 2 could have won on 5d, but once it has passed its offer
// is gone, while seats 1 and 3 are still waited for.
TEST_F(PracticeTable, ASeatAnswersAnOfferOnce) {
    Start(PriorityHands(), 0);
    Accept(table.Discard(0, T("5d")));
    Accept(table.Claim(2, Action::Pass));
    const MoveResult again = table.Claim(2, Action::Hu);
    EXPECT_FALSE(again.accepted);
    EXPECT_EQ(table.Allowed(2), 0);
    EXPECT_TRUE(table.Awaiting(1));
    EXPECT_TRUE(table.Awaiting(3));
}

TEST_F(PracticeTable, BeforeAnyHandEveryMoveIsRefused) {
    EXPECT_FALSE(table.Discard(0, T("1b")).accepted);
    EXPECT_FALSE(table.Claim(0, Action::Pass).accepted);
    // The default move must do nothing when no hand is running; the empty event list below is the
    // check for it.
    table.DefaultMove(0);
    EXPECT_TRUE(table.TakeEvents().empty());
}

TEST_F(PracticeTable, PassThenDiscardAndTheDiscardWordNamingNoTile) {
    Start(DullHands(), 0);
    // A pass on the own turn declines nothing in particular and leaves the discard due.
    const size_t dealt = events.size();
    Accept(table.Claim(0, Action::Pass));
    // The pass is accepted without leaving an event, so the count is the same as after the deal.
    EXPECT_EQ(events.size(), dealt);
    EXPECT_TRUE(table.DiscardDue(0));
    // A discard word of 0 from a seat with no discard due is accepted and does nothing.
    Accept(table.Discard(2, 0));
    EXPECT_EQ(events.size(), dealt);
    // From the seat whose discard is due it discards the tile drawn last.
    Accept(table.Discard(0, 0));
    const auto discards = All<TileDiscarded>();
    ASSERT_EQ(discards.size(), 1u);
    // Index 13 is the dealer's fourteenth tile, 5b in these hands.
    EXPECT_EQ(discards[0].tile, DullHands()[0][13]);
    EXPECT_TRUE(table.DiscardDue(1));
}

// Follows one ready hand from the declaration to the win. Without 9d, seat 0 has three sequences
// and the pairs 11b and 55d, so it waits on a third 1b or 5d.
TEST_F(PracticeTable, TingLocksTheHandOnItsDrawnTileAndStillWins) {
    Hands hands = DullHands();
    hands[0] = Tiles("11b 456b 789b 123c 55d 9d");  // ready once the drawn 9d goes
    // Seat 1 is given the 1b that seat 0 will win on.
    hands[1] = Tiles("1b 258c 258d 4z 369b 7b 9c");
    Start(hands, 0, Tiles("3z"));
    // There is no hu yet, because 9d fits nowhere in the fourteen tiles; ting is offered because
    // discarding it leaves a waiting hand.
    EXPECT_EQ(table.Allowed(0), Bit(Action::Ting) | Bit(Action::Pass));
    Accept(table.Claim(0, Action::Ting));
    const auto claims = All<ClaimAnnounced>();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].action, Action::Ting);
    // The turn goes on with nothing more to claim; only the drawn tile may go.
    const auto* turn = std::get_if<TurnOffered>(&events.back());
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->seat, 0);
    EXPECT_EQ(turn->allowed, 0);
    // Seat 0 does hold 1b, so it is the lock that refuses this discard.
    EXPECT_FALSE(table.Discard(0, T("1b")).accepted);
    Accept(table.Discard(0, T("9d")));
    // Seat 1 draws 3z and lets 1b go: the ready seat may win on it, and is offered no peng.
    Accept(table.Discard(1, T("1b")));
    // With two 1b in hand a peng would otherwise be possible, but it would change the locked hand.
    EXPECT_EQ(table.Allowed(0), Bit(Action::Hu) | Bit(Action::Pass));
    Accept(table.Claim(0, Action::Hu));
    const HandEnded* end = Ended();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->winners, std::vector<int>{0});
    EXPECT_EQ(end->settlement[1].winWay, kFedTheWin);
    // The dealer won, so seat 0 deals again.
    EXPECT_EQ(end->nextDealer, 0);
}

// Seat 1 pengs 7c from seat 0 and later adds the fourth; seat 2 waits on 7c.
Hands RobbingHands() {
    // Three 7c are dealt, one to seat 0 and two to seat 1; the fourth has to come from the wall.
    // Seat 2 needs it between 6c and 8c.
    return {Tiles("7c 147b 258b 369d 1234z"), Tiles("77c 147d 258d 1234c 9b"),
            Tiles("123b 456b 789b 11d 68c"), Tiles("59c 3689d 1234z 357b")};
}

// Leaves seat 1's added gang declared but not completed, with seat 2 still to answer. The front
// tiles go to seats 2, 3, 0 and 1 in turn, since the peng itself draws nothing: 9c, 2d and 8b are
// discarded as drawn, and 7c reaches seat 1. No one may be able to claim those discards, or the
// next scripted move would be refused.
void PlayUpToTheAddedGang(TableFixture& f) {
    f.Start(RobbingHands(), 0, Tiles("9c 2d 8b 7c"), Tiles("6c"));
    f.Accept(f.table.Discard(0, T("7c")));
    // Seat 2 could win here already. It has to decline so that the peng goes through, and this
    // pass does not stop it from winning on the later 7c.
    f.Accept(f.table.Claim(2, Action::Pass));
    f.Accept(f.table.Claim(1, Action::Peng, T("7c")));
    f.Accept(f.table.Discard(1, T("9b")));
    f.Accept(f.table.Discard(2, T("9c")));
    f.Accept(f.table.Discard(3, T("2d")));
    f.Accept(f.table.Discard(0, T("8b")));
    // A failed ASSERT returns from this helper only, which is why it must be void; the calling
    // test would carry on.
    ASSERT_TRUE(f.table.DiscardDue(1));
    EXPECT_EQ(f.table.GangTiles(1, Action::AddedGang), Tiles("7c"));
    f.Accept(f.table.Claim(1, Action::AddedGang, T("7c")));
}

TEST_F(PracticeTable, AnAddedGangMayBeRobbed) {
    PlayUpToTheAddedGang(*this);
    const auto claims = All<ClaimAnnounced>();
    ASSERT_EQ(claims.back().action, Action::AddedGang);
    // For an added gang, from names the seat that fed the original peng, here seat 0, not the seat
    // that drew the fourth tile.
    EXPECT_EQ(claims.back().from, 0);
    EXPECT_EQ(table.CurrentPhase(), Phase::RobbingGang);
    EXPECT_EQ(table.Allowed(2), Bit(Action::Hu) | Bit(Action::Pass));
    EXPECT_EQ(table.Allowed(3), 0);
    Accept(table.Claim(2, Action::Hu));
    const HandEnded* end = Ended();
    ASSERT_TRUE(end);
    // Copied, so that it does not depend on the list returned by All outliving this statement.
    const ClaimAnnounced hu = All<ClaimAnnounced>().back();
    EXPECT_EQ(hu.seat, 2);
    EXPECT_TRUE(hu.robbedGang);
    // The hu counts as taken from the seat that added the gang, although 7c was never discarded
    // this time.
    EXPECT_EQ(hu.from, 1);
    EXPECT_EQ(table.Seat(1).melds.at(0).kind, MeldKind::Peng) << "the robbed gang is a peng again";
    const Settlement& s = end->settlement;
    EXPECT_EQ(s[2].robbedGang, 1);
    EXPECT_EQ(s[1].payAll, kPaysForRobbedGang);
    EXPECT_EQ(s[1].winWay, kFedTheWin);
    // The gang was undone by the robbery, so it must not be scored for seat 1 either.
    EXPECT_EQ(s[1].exposedGangs, 0);
    // 20 base, concealed hand 20, no flowers 40, and the last 7c in the middle of 6-8: 40.
    EXPECT_EQ(s[2].waitKind, kLastMiddleWait);
    EXPECT_EQ(s[2].totalFlowers, 120);
    // Three shares of 120 make 360, and seat 1 pays them all alone, as the next line shows.
    EXPECT_EQ(s[2].flowers, 360);
    EXPECT_EQ(s[1].flowers, -360);
}

// The replacement is drawn only after the last possible robber has passed; until then the gang is
// not final.
TEST_F(PracticeTable, AnAddedGangNobodyRobsDrawsFromTheBack) {
    PlayUpToTheAddedGang(*this);
    Accept(table.Claim(2, Action::Pass));
    const TileDrawn last = All<TileDrawn>().back();
    EXPECT_EQ(last.seat, 1);
    EXPECT_TRUE(last.fromBack);
    EXPECT_EQ(last.tile, T("6c"));
    EXPECT_TRUE(table.DiscardDue(1));
    EXPECT_EQ(table.Seat(1).melds.at(0).kind, MeldKind::AddedGang);
}

TEST_F(PracticeTable, TheDealerWinningOnTheDealIsRevealedWithTheWinningTileLast) {
    Hands hands = DullHands();
    hands[0] = Tiles("123b 456b 789b 55d 123c");
    Start(hands, 0);
    // Tests just the one bit and leaves open what else the dealer is offered.
    EXPECT_TRUE(Has(table.Allowed(0), Action::Hu));
    // Both ends of the wall are read before the hand ends, to compare with what HandEnded reveals.
    const std::vector<Tile> peekBack = table.TheWall().PeekBack(2);
    const std::vector<Tile> peekFront = table.TheWall().PeekFront(3);
    Accept(table.Claim(0, Action::Hu));
    const HandEnded* end = Ended();
    ASSERT_TRUE(end);
    // The last group is split to set apart 3c, the dealer's fourteenth tile, which counts as the
    // winning one.
    EXPECT_EQ(end->concealed[0], Tiles("123b 456b 789b 55d 12c 3c"));
    EXPECT_EQ(end->concealed[1], hands[1]);
    EXPECT_EQ(end->wallPeek[0], peekBack[0]);
    EXPECT_EQ(end->wallPeek[1], peekBack[1]);
    // The first two entries of wallPeek come from the back and the last three from the front, so
    // index 4 matches peekFront[2].
    EXPECT_EQ(end->wallPeek[4], peekFront[2]);
    const SeatSettlement& s = end->settlement[0];
    EXPECT_EQ(s.heavenEarth, kHeaven);
    EXPECT_EQ(s.winWay, kSelfDrawn);
    // Being dealer and reaching the cap are separate flags in one field, so they are compared as a
    // combination.
    EXPECT_EQ(s.dealerAndCap, kDealer | kCapped);
    EXPECT_EQ(s.totalFlowers, 320);
    // On a self-drawn win the total is collected three times: 3 x 320 = 960.
    EXPECT_EQ(s.flowers, 960);
    EXPECT_EQ(end->nextDealer, 0);
}

// Plays whole hands by default moves on separate seeded tables instead of the fixture's prepared
// wall, checking the invariants after each round of moves.
TEST_F(PracticeTable, AHandNobodyClaimsInIsDrawnAtTheWallsEnd) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Table t(seed);
        t.StartHand(1);
        int moves = 0;
        // The limit keeps a hand that never ends from hanging the test; the check for HandEnded
        // below then fails instead.
        while (t.CurrentPhase() != Phase::Ended && moves < 1000) {
            // Awaiting is asked again for each seat, so a seat whose turn comes up through an
            // earlier seat's move can act in the same round.
            for (int seat = 0; seat < kSeats; ++seat)
                if (t.Awaiting(seat)) t.DefaultMove(seat);
            ASSERT_EQ(t.CheckInvariants(), "") << seed;
            ++moves;
        }
        std::vector<Event> ev = t.TakeEvents();
        ASSERT_FALSE(ev.empty());
        const auto* end = std::get_if<HandEnded>(&ev.back());
        ASSERT_TRUE(end) << seed;
        EXPECT_TRUE(end->winners.empty()) << seed;
        EXPECT_EQ(t.TheWall().Remaining(), 0) << seed;
        EXPECT_EQ(end->nextDealer, 1) << "the dealer keeps the deal after a drawn hand";
        // A drawn hand reveals no wall tiles, so the five entries keep their zero value.
        EXPECT_EQ(end->wallPeek, (std::array<Tile, 5>{})) << seed;
        // The last tile went to a hand whose discard nobody took; no hu was announced.
        EXPECT_TRUE(Only<ClaimAnnounced>(ev).empty()) << seed;
        for (const SeatSettlement& s : end->settlement)
            EXPECT_EQ(s.huPattern, 0);
    }
}

}  // namespace
