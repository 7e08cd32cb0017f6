// A player who left (command 21): the seat emptied with its line and the time, every seat bit
// withdrawn, the table's wealth without the seat, the ready countdown started unless the
// continue question is pending (and the action countdown stopped), the props plug-in started
// over once a hand, the own account ending the client, spectator mode ending after a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "between_hands.h"
#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "props/state.h"
#include "support/recording_plugin.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace between {
namespace {

using test::Seconds;

TEST_F(BetweenHands, APlayerLeavesAndAnotherTakesTheSeat) {
    MainForm& m = c().main;
    const int16_t seated = c().roster.SeatedCount;
    SetClock(14, 3, 7);
    Dispatch(PlayerLeft("bob").Echo(8, 9));
    ASSERT_FALSE(Ended());

    // Bob's seat is empty; the line names him with the time.
    EXPECT_TRUE(m.Nid[1].Caption().empty());
    EXPECT_TRUE(m.Cash[1].Caption().empty());
    EXPECT_TRUE(m.Level[1].Caption().empty());
    EXPECT_TRUE(m.Tou[1].GetPicture().Source().empty());
    EXPECT_FALSE(m.OK[1].Visible());
    EXPECT_EQ(m.Sysmsg[0].Items(), std::vector<std::string>{"鲍勃退出了游戏 14:3:7"});
    EXPECT_TRUE(m.Sysmsg[1].Items().empty());
    EXPECT_TRUE(c().table.custom[1].name.empty());
    const PlayerRecord& bob = c().roster.PlayerInfo[1];
    EXPECT_TRUE(bob.NickName.empty());
    EXPECT_EQ(bob.Coins, 0);
    EXPECT_EQ(bob.WinCount, 0);
    EXPECT_EQ(bob.Account, "bob");
    EXPECT_EQ(bob.Title, "骑士");
    EXPECT_EQ(c().roster.SeatedCount, seated - 1);
    // The others stay, without their seat bits until the next roster.
    EXPECT_EQ(m.Nid[2].Caption(), "[] 爱丽丝");
    EXPECT_EQ(c().table.custom[3].name, "carol");
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(c().table.custom[side].SeatBit, 0) << side;
    // The table's wealth without bob's 50: the smallest left is alice's 150.
    EXPECT_EQ(c().roster.SeatWealth[1], 0);
    EXPECT_EQ(m.lbwealth.Caption(), "150");
    EXPECT_FLOAT_EQ(m.lbwealth.GetFont().size, 13);
    EXPECT_FLOAT_EQ(m.lbwealth.Left(), 54);
    EXPECT_FLOAT_EQ(m.lbwealth.Top(), 292);
    EXPECT_TRUE(m.lbwealth.Visible());
    // No continue question was pending: the hand is over and the ready countdown runs.
    EXPECT_EQ(c().hand.GameRunning, 0);
    EXPECT_EQ(c().win.ButtonDisabled[2], 0);
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], -1);
    // Fifteen seconds; the idle slot has taken the first of them at once.
    EXPECT_EQ(c().turn.ActionCountdown, 14);
    EXPECT_EQ(m.Number.Caption(), "14");
    EXPECT_TRUE(m.Number.Visible());
    EXPECT_TRUE(m.Time_Img.Visible());
    EXPECT_EQ(c().dispatch.ContinuePromptArmed, -1);
    EXPECT_TRUE(m.TimerKeepAlive.Enabled());

    // At its end the ready answer goes out, with the withdrawn seat bit.
    AdvanceSeconds(14.5);
    EXPECT_TRUE(Sent(CmdContinue).empty());
    AdvanceSeconds(2);
    ASSERT_EQ(Sent(CmdContinue).size(), 1u);
    EXPECT_EQ(Sent(CmdContinue)[0].bytes, ReadyAnswer(0, {8, 9}));

    // The server seats dave where bob sat.
    const Player dave{.account = "dave",
                      .nickName = "戴夫",
                      .figure = "m5",
                      .coins = 1200,
                      .title = "平民",
                      .wealth = 80};
    Dispatch(test::RosterName(kAliceSeat, kAlice.account));
    Dispatch(test::RosterName(kBobSeat, dave.account));
    Dispatch(test::RosterName(kOwnSeat, kMe.account));
    Dispatch(test::RosterName(kCarolSeat, kCarol.account));
    Dispatch(test::PlayerInfo(kAliceSeat, kAlice));
    Dispatch(test::PlayerInfo(kBobSeat, dave));
    Dispatch(test::PlayerInfo(kOwnSeat, kMe));
    Dispatch(test::PlayerInfo(kCarolSeat, kCarol));
    AdvanceSeconds(3);
    EXPECT_EQ(c().table.custom[1].SeatBit, kBobSeat);
    EXPECT_EQ(c().table.custom[1].name, "dave");
    EXPECT_EQ(m.Nid[1].Caption(), "[平民] 戴夫");
    EXPECT_EQ(m.Cash[1].Caption(), "1200金币");
    EXPECT_EQ(c().table.custom[0].SeatBit, kOwnSeat);
    EXPECT_EQ(m.lbwealth.Caption(), "80");
}

TEST_F(BetweenHands, TheLeavingAccountByItsBytes) {
    struct Case {
        std::vector<uint8_t> name;  // bytes 16 on
        uint8_t shifted;            // byte 8
        int side;                   // the side emptied; -1 none, 0 the client ends
    };
    const Case cases[] = {
        {{'c', 'o', 'b'}, 1, 1},
        {{'c', 'o', 'b'}, 0, -1},
        {{'b', 'o', 'b'}, 0, 1},
        {{'b', 'o', 'b'}, 2, 1},
        {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q'},
         0,
         3},
        {{'p', 'l', 'a', 'y', 'e', 'r', '1'}, 0, 0},
        {{'q', 'l', 'a', 'y', 'e', 'r', '1'}, 1, 0},
        // A name of the character 0 matches no seat; nor does a shifted first byte of 0.
        {{0, 'o', 'b'}, 0, -1},
        {{0, 'b', 'o', 'b'}, 1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name.begin(), k.name.end()) + " " + std::to_string(k.shifted));
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        Client& cl = t.c();
        test::NameSeats(cl, {"player1", "bob", "", "abcdefghijklmnop"});
        test::SetOwnSeat(cl, kOwnSeat);
        cl.main.Sysmsg[0].Clear();
        test::SetSeatChangePending(cl);
        t.Dispatch(
            Cmd(CmdPlayerLeft).Bytes(kLeftNameAt, k.name).Byte(kLeftNameShiftedAt, k.shifted));
        EXPECT_EQ(t.Ended(), k.side == 0);
        if (k.side == 0) {
            EXPECT_EQ(t.Status(), ExitStatus::Normal);
            // The prologue ran; nothing after it.
            EXPECT_EQ(cl.win.ShufflePending, 0);
            EXPECT_EQ(cl.table.custom[1].name, "bob");
            EXPECT_EQ(cl.table.custom[0].SeatBit, kOwnSeat);
            continue;
        }
        EXPECT_EQ(cl.table.custom[1].name.empty(), k.side == 1);
        EXPECT_EQ(cl.table.custom[3].name.empty(), k.side == 3);
        EXPECT_EQ(cl.main.Sysmsg[0].ListCount(), k.side > 0 ? 1 : 0);
        EXPECT_EQ(cl.table.custom[0].SeatBit, 0);
        EXPECT_EQ(cl.dispatch.ContinuePromptArmed, -1);
    }
}

TEST_F(BetweenHands, TheActionCountdownStopsForTheReadyCountdown) {
    struct Case {
        uint8_t shortFlag;
        int16_t boss;
        int16_t seconds;
    };
    for (const Case& k : {Case{0, 0, 15}, Case{1, 0, 10}, Case{1, -1, 1}}) {
        SCOPED_TRACE(k.seconds);
        Client& cl = c();
        // The own turn is counting down in a hand.
        test::ArmContinuePrompt(cl);
        test::SetHandRunning(cl);
        test::GiveOwnTurn(cl, 12);
        test::SwitchSlot(cl, SlotReadyCountdown, false);
        test::SetBossKeyUsed(cl, k.boss != 0);
        AdvanceSeconds(1.5);
        const size_t sent = Sent(CmdContinue).size();
        Dispatch(PlayerLeft("nobody", k.shortFlag));
        EXPECT_EQ(cl.net.TickFlag[SlotActionCountdown], 0);
        // The ready slot has been idle: it has taken its first second at once.
        EXPECT_EQ(cl.turn.ActionCountdown, k.seconds - 1);
        // One second later the ready countdown has taken one more second off, not two.
        AdvanceSeconds(1);
        if (k.seconds > 2) {
            EXPECT_EQ(cl.turn.ActionCountdown, k.seconds - 2);
        }
        AdvanceSeconds(k.seconds + 1);
        // The turn never expired into the ended hand; the ready answer went out once.
        EXPECT_EQ(cl.turn.ActionState, 0);
        EXPECT_EQ(Sent(CmdContinue).size(), sent + 1);
    }
}

// A player who leaves while the board's ready countdown runs restarts it. The slot ran under a
// second ago, so the restarted countdown goes on with that second: the ready answer leaves more
// than 15 and at most 16 seconds after the news (here half a second into that second: no more
// than 15.5), once.
TEST_F(BetweenHands, AReadyCountdownRestartedWhileItRunsAnswersOnce) {
    EndHand();
    ASSERT_EQ(c().net.TickFlag[SlotReadyCountdown], -1);
    AdvanceSeconds(2.5);
    ASSERT_TRUE(Sent(CmdContinue).empty());
    const plat::Millis left = world.Loop().Now();
    Send(PlayerLeft("carol"));
    ASSERT_TRUE(
        world.RunUntil([&] { return !Sent(CmdContinue).empty(); }, Seconds(20), test::kTickMs));
    EXPECT_GT(world.Loop().Now() - left, Seconds(15));
    EXPECT_LE(world.Loop().Now() - left, Seconds(15.5));
    AdvanceSeconds(20);
    EXPECT_EQ(Sent(CmdContinue).size(), 1u);
}

// The clock of a ready countdown that has run low shows red; restarted by a player who leaves, it
// shows its fresh seconds in green at once, before the slot takes its next second.
TEST_F(BetweenHands, ARestartedReadyCountdownShowsItsFreshSecondsInGreen) {
    MainForm& m = c().main;
    EndHand();
    AdvanceSeconds(10.5);
    ASSERT_EQ(m.Number.Caption(), "4");
    ASSERT_EQ(m.Number.ForeColor(), kCountdownRed);
    Dispatch(PlayerLeft("carol"));
    EXPECT_EQ(m.Number.Caption(), "15");
    EXPECT_EQ(m.Number.ForeColor(), kCountdownGreen);
    EXPECT_TRUE(m.Number.Visible());
    EXPECT_TRUE(m.Time_Img.Visible());
}

TEST_F(BetweenHands, WhileTheContinueQuestionIsPendingTheRunningCountdownIsLeftAlone) {
    EndHand();
    Dispatch(Continue(0));
    ASSERT_EQ(c().dispatch.ContinuePromptArmed, 0);
    AdvanceSeconds(5);
    const int16_t left = c().turn.ActionCountdown;
    Dispatch(PlayerLeft("carol", 1));
    EXPECT_EQ(c().turn.ActionCountdown, left);
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], -1);
    EXPECT_EQ(c().dispatch.ContinuePromptArmed, -1);
    EXPECT_TRUE(c().table.custom[3].name.empty());
}

TEST_F(BetweenHands, ThePluginForgetsThePlayerAndStartsOverOnceAHand) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    test::SetFirstHandStarted(c());
    PropsOf(c()).PropReinitPending = -1;
    c().main.P2PSocket1.ConnectPeer(2, "bob");
    Dispatch(PlayerLeft("bob"));
    Dispatch(PlayerLeft("carol"));
    const std::vector<std::string> expected = {"ClearUser 1",      "rec_state 2 0 1",
                                               "rec_state 2 0 2",  "rec_state 2 0 3",
                                               "Ainit newwqp.xml", "ClearUser 3"};
    std::vector<std::string> calls;
    for (const std::string& call : plugin.calls) {
        if (call.rfind("ClearUser", 0) == 0 || call.rfind("rec_state 2", 0) == 0 ||
            call.rfind("Ainit", 0) == 0) {
            calls.push_back(call);
        }
    }
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(PropsOf(c()).PropReinitPending, 0);
    EXPECT_TRUE(c().main.Tou[2].Visible());
    // Bob's video link is dropped.
    EXPECT_EQ(tc->TraceCount("video drop peer 2"), 1);
}

TEST_F(BetweenHands, InSpectatorModeAPlayerWhoLeftEndsTheWatchingAfterAMessage) {
    test::SetSpectating(c());
    Dispatch(PlayerLeft("bob"));
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Status(), ExitStatus::Normal);
    EXPECT_TRUE(tc->TraceHas("msgbox 岱澜麻将: 有用户退出，旁观结束！"));
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], 0);
    EXPECT_TRUE(c().table.custom[1].name.empty());
}

}  // namespace
}  // namespace between
