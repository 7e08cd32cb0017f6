// Hands at one table from the end of each hand to the settlement panel: the coins, the players'
// figures and the running totals over two hands, the countdown to the next hand, and the two
// hands shown again from the buttons and the record board.
#include <gtest/gtest.h>

#include "connection/roster_state.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "settlement_fixture.h"
#include "window/main_form.h"

namespace settle {
namespace {

TEST_F(SettlementTest, TwoHandsAtOneTableEndInTheirPanelsAndInTheHistory) {
    // The server ends the hand: each seat's coin amount, then the four settlement messages,
    // taken by the scheduler's receive slot and the dispatcher.
    auto serverEndsHand = [&](const std::array<Side, 4>& sides) {
        for (int side = 0; side < 4; ++side)
            Dispatch(HandEndPacket(side, sides[side]));
        for (int side = 0; side < 4; ++side)
            Dispatch(SettlementPacket(side, sides[side]));
    };
    MainForm& m = c().main;
    HeroForm& hero = c().Hero;
    ScoreForm& score = c().Score;

    // Hand 1: the own seat draws its own winning tile.
    test::SetWinner(c(), 0);
    serverEndsHand({Side{{{HuPattern, 2}, {WinWay, 2}}, 1200, 1200}, Side{{}, -400, -400},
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
    serverEndsHand({Side{{{WinWay, 3}}, -1000, -1000}, Side{},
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

}  // namespace
}  // namespace settle
