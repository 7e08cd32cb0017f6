// Hands at one table from the end of each hand to the settlement panel: the coins, the players'
// figures and the running totals over two hands, the countdown to the next hand, and the two
// hands shown again from the buttons and the record board; the record board after the lobby's
// reconnect.
#include <gtest/gtest.h>

#include <cstdlib>

#include "connection/lobby_link.h"
#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "settlement_fixture.h"
#include "support/seating.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace settle {
namespace {

// The server ends the hand: each seat's coin amount, then the four settlement messages, taken
// by the scheduler's receive slot and the dispatcher.
void ServerEndsHand(test::TableClient& t, const std::array<Side, 4>& sides) {
    for (int side = 0; side < 4; ++side)
        t.Dispatch(HandEndPacket(side, sides[side]));
    for (int side = 0; side < 4; ++side)
        t.Dispatch(SettlementPacket(side, sides[side]));
}

TEST_F(SettlementTest, TwoHandsAtOneTableEndInTheirPanelsAndInTheHistory) {
    MainForm& m = c().main;
    HeroForm& hero = c().Hero;
    ScoreForm& score = c().Score;

    // Hand 1: the own seat draws its own winning tile.
    test::SetWinner(c(), 0);
    ServerEndsHand(*this, {Side{{{HuPattern, 2}, {WinWay, 2}}, 1200, 1200}, Side{{}, -400, -400},
                           Side{{}, -400, -400}, Side{{}, -400, -400}});
    ASSERT_TRUE(score.Visible());
    const std::vector<std::string> firstBoard = Items(0);
    EXPECT_EQ(m.Cash[0].Caption(), "2200金币");
    EXPECT_EQ(m.Cash[2].Caption(), "600金币");
    EXPECT_EQ(Items(4), std::vector<std::string>{"最终分：1200金币"});

    // The ready countdown runs out: the client says it is ready.
    AdvanceSeconds(16.5);
    EXPECT_EQ(Sent(CmdContinue).size(), 1u);

    // Hand 2: the seat on the top wins on the own seat's discard.
    test::SetHandNumber(c(), 2);
    test::SetHandRunning(c());
    test::SetWinner(c(), 2);
    score.Hide();
    ServerEndsHand(*this, {Side{{{WinWay, 3}}, -1000, -1000}, Side{},
                           Side{{{HuPattern, 3}, {WinWay, 1}}, 1000, 1000}, Side{}});
    EXPECT_TRUE(score.Visible());
    EXPECT_EQ(m.Cash[0].Caption(), "1200金币");
    EXPECT_EQ(m.Cash[2].Caption(), "1600金币");
    const PlayerRecord& own = c().roster.PlayerInfo[0];
    EXPECT_EQ(own.WinCount, 1);
    EXPECT_EQ(own.LossCount, 1);
    EXPECT_EQ(c().roster.PlayerInfo[2].WinCount, 1);
    EXPECT_EQ(c().roster.PlayerInfo[2].LossCount, 1);
    EXPECT_EQ(c().roster.PlayerInfo[1].LossCount, 1);  // hand 2 does not count for side 1
    EXPECT_EQ(hero.Num.Items(), (std::vector<std::string>{"           1", "           2"}));
    EXPECT_EQ(hero.Grade[0].Items(), (std::vector<std::string>{"     1200金币", "    -1000金币"}));
    EXPECT_EQ(hero.sumScore[0].Caption(), "200金币");
    EXPECT_EQ(hero.sumScore[2].Caption(), "600金币");

    // The current-result button shows the last hand; the record board leads back to hand 1.
    score.Hide();
    m.AnNiu[5].FireClick();
    EXPECT_TRUE(score.Visible());
    EXPECT_EQ(Items(4), std::vector<std::string>{"最终分：-1000金币"});
    hero.Show();
    hero.Num.SetListIndex(0);
    hero.Num.FireDblClick();
    EXPECT_TRUE(score.Visible());
    EXPECT_EQ(Items(4), std::vector<std::string>{"最终分：1200金币"});
    EXPECT_EQ(Items(0).size(), firstBoard.size());
    EXPECT_EQ(Items(0)[0], "初始：1000");
}

// The leading number of a row or a total of the record board ("   -400金币").
double Amount(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// After the lobby's reconnect the client logs in again and the server seats the table anew: the
// hands count from 1 again, and the record board shows neither the rows nor the totals of the
// hands before; the totals it shows after the next hand are the sums of its rows.
TEST_F(SettlementTest, AfterTheLobbysReconnectTheRecordBoardStartsAgainWithItsTotals) {
    HeroForm& hero = c().Hero;
    test::SetWinner(c(), 0);
    ServerEndsHand(*this, {Side{{{HuPattern, 2}, {WinWay, 2}}, 1200, 1200}, Side{{}, -400, -400},
                           Side{{}, -400, -400}, Side{{}, -400, -400}});
    ASSERT_EQ(hero.Grade[0].ListCount(), 1);
    ASSERT_EQ(hero.sumScore[0].Caption(), "1200金币");

    LobbySays(LobbyMsgReconnect);
    ASSERT_TRUE(world.RunUntil(
        [&] { return server.ConnectionCount() == 2 && conn().Received().size() >= 272; }));
    ASSERT_EQ(Sent()[0].rec.cmd, CmdLogin);
    Dispatch(test::Cmd(CmdLogin).Values({3, 8, 0, 1}));
    // The same players, the own seat on bit 1 again.
    std::array<test::Player, 4> players;
    for (int side = 0; side < 4; ++side) {
        players[side] = test::seated::kMe;
        players[side].account = "player" + std::to_string(side + 1);
    }
    Dispatch(test::PlayerInfo(15, players[0]));
    for (int side = 0; side < 4; ++side)
        Dispatch(test::RosterName(kSeatBits[side], players[side].account));
    for (int side = 0; side < 4; ++side)
        Dispatch(test::PlayerInfo(kSeatBits[side], players[side]));
    AdvanceSeconds(3);
    ASSERT_EQ(c().table.custom[0].SeatBit, kSeatBits[0]);

    // The history button opens the board: no rows, no totals.
    c().Score.Hide();
    m().AnNiu[kAllResultsButton].FireClick();
    ASSERT_TRUE(hero.Visible());
    EXPECT_EQ(hero.Num.ListCount(), 0);
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(hero.Grade[side].ListCount(), 0) << side;
        EXPECT_EQ(Amount(hero.sumScore[side].Caption()), 0) << hero.sumScore[side].Caption();
    }

    // The first hand after the reconnect: each total is the sum of its side's rows.
    test::SetHandNumber(c(), 1);
    test::SetHandRunning(c());
    test::SetWinner(c(), 2);
    ServerEndsHand(*this, {Side{{{WinWay, 3}}, -1000, -1000}, Side{{}, 300, 300},
                           Side{{{HuPattern, 3}, {WinWay, 1}}, 1000, 1000}, Side{{}, -300, -300}});
    EXPECT_EQ(hero.Num.Items(), std::vector<std::string>{"           1"});
    for (int side = 0; side < 4; ++side) {
        double rows = 0;
        for (const std::string& row : hero.Grade[side].Items())
            rows += Amount(row);
        EXPECT_EQ(hero.Grade[side].ListCount(), 1) << side;
        EXPECT_EQ(Amount(hero.sumScore[side].Caption()), rows) << side;
    }
    EXPECT_EQ(hero.sumScore[0].Caption(), "-1000金币");
    EXPECT_FALSE(Ended());
}

}  // namespace
}  // namespace settle
