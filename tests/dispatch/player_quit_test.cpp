// A player's quit and the gold check (command 16 kinds 1 and others): the names in the system
// lines and the other-player-left window, the seats emptied, the table closed and left without a
// leave packet, the own quit ending the client, and spectator mode ending after a message.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "between_hands.h"
#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "platform/net/winsock.h"
#include "props/state.h"
#include "session/frm_other_exit.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/recording_plugin.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace between {
namespace {

// The seat field of the players who stay when the given seats quit or lack gold.
uint8_t Staying(uint8_t gone) {
    // The packet names the seats that stay, one bit each, so 15 means all four. Subtracting clears
    // exactly the bits given, for instance 15 - 5 = 10 (1111 without 0101 is 1010). The argument
    // must lie within 0 to 15; a larger one would wrap around in the cast.
    return static_cast<uint8_t>(15 - gone);
}

// Kind 1 with one seat missing from the staying bits. The ready countdown runs beforehand, so its
// stopped slot further down is an effect of the quit.
TEST_F(BetweenHands, AnotherPlayersQuitClosesTheTableWithTheWindowAndLeavesIt) {
    MainForm& m = c().main;
    test::StartReadyCountdown(c(), 10);
    const int16_t seated = c().roster.SeatedCount;
    const size_t sentBefore = Sent().size();
    // The clock is fixed because the line in list 0 ends with the time, written without leading
    // zeros: 21:5:9.
    SetClock(21, 5, 9);
    Dispatch(Continue(1, Staying(kBobSeat)));
    ASSERT_FALSE(Ended());

    EXPECT_EQ(c().frmOtherExit.Label1.Caption(), "玩家鲍勃,退出了游戏！游戏结束！");
    EXPECT_TRUE(c().frmOtherExit.Visible());
    EXPECT_TRUE(c().frmOtherExit.Topmost());
    // The same name goes to three places with different wording: the window, list 0 with the time,
    // and list 1 without it.
    EXPECT_EQ(m.Sysmsg[0].Items(), std::vector<std::string>{"鲍勃,退出了游戏！ 21:5:9"});
    EXPECT_EQ(m.Sysmsg[1].Items(), std::vector<std::string>{"鲍勃,请退出重新开始游戏."});
    EXPECT_TRUE(c().Hero.Visible());
    // The count falls by one, for the quitter, even though three sides are emptied below.
    EXPECT_EQ(c().roster.SeatedCount, seated - 1);
    EXPECT_EQ(c().dispatch.TableClosed, -1);
    EXPECT_EQ(c().hand.GameRunning, 0);
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], 0);
    // All three other sides are emptied, not only the quitter's; their kept fields stay.
    for (int side = 1; side <= 3; ++side) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(c().table.custom[side].name.empty());
        EXPECT_TRUE(c().roster.PlayerInfo[side].NickName.empty());
        EXPECT_EQ(c().roster.PlayerInfo[side].Coins, 0);
        EXPECT_TRUE(m.Nid[side].Caption().empty());
        EXPECT_TRUE(m.Cash[side].Caption().empty());
        EXPECT_TRUE(m.Tou[side].GetPicture().Source().empty());
    }
    // Only part of the record is wiped: name and coins go, the title remains.
    EXPECT_EQ(c().roster.PlayerInfo[1].Title, "骑士");
    EXPECT_EQ(c().roster.PreviousTableNames[0], "");
    // The own side is left as it was.
    EXPECT_EQ(m.Nid[0].Caption(), "[] 我自己");
    // The connection was closed before the table was left: no leave packet.
    EXPECT_EQ(Sent().size(), sentBefore);
    EXPECT_EQ(m.Winsock1.State(), plat::Winsock::kClosed);

    // The window's OK button takes the player back to the lobby.
    const int restores = lobby.Restores();
    // The click restores the lobby once, but the client itself keeps running.
    c().frmOtherExit.imgOK.FireClick();
    EXPECT_EQ(lobby.Restores(), restores + 1);
    EXPECT_FALSE(Ended());
}

// Three outcomes are told apart: nobody gone changes nothing, another's quit opens the window, and
// the own quit ends the client without a window.
TEST_F(BetweenHands, QuitsByTheSeatsNamed) {
    struct Case {
        uint8_t gone;
        bool ownQuit;
        const char* dialog;  // nullptr: nothing happens
    };
    // The two mixed rows show the rule of the highest seat. Own with Carol counts as Carol's quit,
    // yet both names appear in the text; Alice with own counts as the own quit.
    const Case cases[] = {
        {0, false, nullptr},
        {kCarolSeat, false, "玩家卡萝,退出了游戏！游戏结束！"},
        // The highest seat decides: with a higher seat the own quit is another's.
        {kOwnSeat | kCarolSeat, false, "玩家我自己,卡萝,退出了游戏！游戏结束！"},
        {kAliceSeat | kOwnSeat, true, nullptr},
        {kOwnSeat, true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int{k.gone});
        // Each row needs its own client, since a quit closes the table or ends the program.
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        Client& cl = t.c();
        test::SetSeatBits(cl, kSeatBits);
        test::SetNickNames(cl, {"我自己", "鲍勃", "爱丽丝", "卡萝"});
        test::SetSeatedCount(cl, 4);
        const int restores = t.lobby.Restores();
        t.Dispatch(Continue(1, Staying(k.gone)));
        EXPECT_EQ(t.Ended(), k.ownQuit);
        if (k.ownQuit) {
            // The own quit ends the client as closing the window does, with a normal status and
            // without restoring the lobby.
            EXPECT_EQ(t.Status(), ExitStatus::Normal);
            EXPECT_EQ(t.tc->app->EndReason(), "window closed");
            EXPECT_EQ(t.lobby.Restores(), restores);
            continue;
        }
        EXPECT_EQ(cl.frmOtherExit.Visible(), k.dialog != nullptr);
        if (k.dialog) {
            EXPECT_EQ(cl.frmOtherExit.Label1.Caption(), k.dialog);
        } else {
            // Reached only by the row in which no seat is gone.
            EXPECT_EQ(cl.roster.SeatedCount, 4);
            EXPECT_EQ(cl.dispatch.TableClosed, 0);
        }
    }
}

TEST_F(BetweenHands, WithoutAnOwnSeatBitAQuitOnTheFirstSeatIsAnothersQuit) {
    // A player who left withdrew every seat bit until the next roster.
    Dispatch(PlayerLeft("carol"));
    // The precondition of the case: the own seat bit is 0. A comparison of the quitting seat with
    // it must not come out as the own quit.
    ASSERT_EQ(c().table.custom[0].SeatBit, 0);
    Dispatch(Continue(1, Staying(kAliceSeat)));
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(c().frmOtherExit.Visible());
    EXPECT_EQ(c().dispatch.TableClosed, -1);
}

// A shortage of others only puts a line in list 0, and the table stays open. A shortage of the own
// seat opens the window and closes the table, whoever else is short.
TEST_F(BetweenHands, TheGoldCheckNamesThePlayersShortOfGold) {
    struct Case {
        uint8_t gone;
        uint8_t roomChange;  // packet byte 11
        const char* line;    // the line on top of list 0; nullptr: list 0 empty
        const char* dialog;  // nullptr: no window, the table goes on
    };
    // Names are joined by a full-width comma, and with no seat named the player prefix is dropped
    // as well. For the own seat, the room-change byte picks the text: with the own seat's bit set
    // it advises another room, with another seat's bit or 0 it does not.
    const Case cases[] = {
        {kAliceSeat | kCarolSeat, 0, "玩家爱丽丝，卡萝金币不够，退出游戏！", nullptr},
        {kBobSeat, 0, "玩家鲍勃金币不够，退出游戏！", nullptr},
        {0, 0, "金币不够，退出游戏！", nullptr},
        {kOwnSeat, kOwnSeat, nullptr, "您的金币不够，请更换房间或充值后继续游戏！"},
        {kOwnSeat, kBobSeat, nullptr, "您的金币不够，请领取低保或充值后继续游戏！"},
        {kOwnSeat | kBobSeat, 0, nullptr, "您的金币不够，请领取低保或充值后继续游戏！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int{k.gone});
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        Client& cl = t.c();
        MainForm& m = cl.main;
        test::SetSeatBits(cl, kSeatBits);
        test::NameSeats(cl, {"player1", "p1", "p2", "p3"});
        test::SetNickNames(cl, {"我自己", "鲍勃", "爱丽丝", "卡萝"});
        // Sides 0 to 3 get 100, 200, 300 and 400, so the 100 expected at the end is the own
        // seat's.
        for (int side = 0; side < 4; ++side)
            test::SetSeatWealth(cl, side, 100 * (side + 1));
        test::SetWealthMultiplier(cl, 100);
        test::SetSeatedCount(cl, 4);
        test::StartReadyCountdown(cl, 10);
        test::SetSeatChangePending(cl);
        // This older line must be gone in every row: list 0 ends up with the new line alone, or
        // empty.
        m.Sysmsg[0].AddItem("earlier");
        const size_t sentBefore = t.Sent().size();
        t.Dispatch(Continue(3, Staying(k.gone)).Byte(kContinueSeatChangeAt, k.roomChange));
        ASSERT_FALSE(t.Ended());

        // These effects are common to all rows, whoever is short of gold.
        EXPECT_EQ(cl.net.TickFlag[SlotReadyCountdown], 0);
        EXPECT_EQ(cl.hand.GameRunning, 0);
        EXPECT_EQ(cl.hand.HandResetDone, 0);
        EXPECT_EQ(cl.win.ShufflePending, 0);
        EXPECT_TRUE(cl.Score.Visible());
        if (k.line) {
            EXPECT_EQ(m.Sysmsg[0].Items(), std::vector<std::string>{k.line});
        } else {
            EXPECT_TRUE(m.Sysmsg[0].Items().empty());
        }
        EXPECT_EQ(cl.frmOtherExit.Visible(), k.dialog != nullptr);
        if (!k.dialog) {
            // The table waits for the server.
            EXPECT_EQ(m.Winsock1.State(), plat::Winsock::kConnected);
            // Even the players named as short keep their seats here; nothing is emptied by the
            // check itself.
            EXPECT_EQ(cl.dispatch.TableClosed, 0);
            EXPECT_EQ(cl.roster.SeatedCount, 4);
            EXPECT_EQ(cl.table.custom[1].name, "p1");
            continue;
        }
        EXPECT_EQ(cl.frmOtherExit.Label1.Caption(), k.dialog);
        EXPECT_EQ(cl.dispatch.TableClosed, -1);
        // The client closes the connection itself, so the permission to reconnect and the
        // connection watch have to be off as well.
        EXPECT_EQ(cl.net.g_bCanRecon, 0);
        EXPECT_EQ(cl.net.TickFlag[SlotConnectionWatch], 0);
        EXPECT_EQ(m.Winsock1.State(), plat::Winsock::kClosed);
        EXPECT_EQ(t.Sent().size(), sentBefore);
        // All three others are counted out, from 4 to 1, whereas a quit takes off only the
        // quitter.
        EXPECT_EQ(cl.roster.SeatedCount, 1);
        for (int side = 1; side <= 3; ++side) {
            EXPECT_TRUE(cl.table.custom[side].name.empty()) << side;
            EXPECT_EQ(cl.roster.SeatWealth[side], 0) << side;
        }
        // The table's wealth is the own seat's alone, in the gold check's font, where it was.
        EXPECT_EQ(m.lbwealth.Caption(), "100");
        EXPECT_FLOAT_EQ(m.lbwealth.GetFont().size, 12);
        EXPECT_TRUE(m.lbwealth.Visible());
    }
}

// With phase 0 the plug-in is closed at once and its state is 0. With phase 1 it stays loaded with
// state 1, and PropExitAfterSettlement records that the exit is still due.
TEST_F(BetweenHands, TheGoldCheckClosesThePluginNowOrAfterTheBoard) {
    for (int16_t phase : {0, 1}) {
        SCOPED_TRACE(phase);
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        Client& cl = t.c();
        test::SetSeatBits(cl, kSeatBits);
        test::RecordingPlugin& plugin = test::InstallPlugin(cl);
        PropsOf(cl).PropSettlementPhase = phase;
        // Kind 4 is handled as a gold check too, like the kind 3 used in the other tests.
        t.Dispatch(Continue(4, Staying(kOwnSeat)));
        EXPECT_EQ(PropsOf(cl).PropExitAfterSettlement, phase == 1 ? -1 : 0);
        EXPECT_EQ(PropsOf(cl).Prop_GameDllState, phase == 1 ? 1 : 0);
        // A plug-in that stays has to forget the three other players, in the order of their sides.
        // Other calls are filtered out, so only the ClearUser sequence is compared.
        if (phase == 1) {
            const std::vector<std::string> cleared = {"ClearUser 1", "ClearUser 2", "ClearUser 3"};
            std::vector<std::string> calls;
            for (const std::string& call : plugin.calls)
                if (call.rfind("ClearUser", 0) == 0) calls.push_back(call);
            EXPECT_EQ(calls, cleared);
        }
    }
}

TEST_F(BetweenHands, AMinimisedTableDoesNotShowTheBoardAtTheGoldCheck) {
    c().main.SetWindowState(plat::WindowState::Minimized);
    // Hidden beforehand, so a visible board afterwards could only have been opened by the gold
    // check, which does show it when the window is not minimised.
    c().Score.Hide();
    Dispatch(Continue(3, Staying(kBobSeat)));
    EXPECT_FALSE(c().Score.Visible());
}

TEST_F(BetweenHands, InSpectatorModeAQuitOrAGoldCheckEndsTheClientAfterAMessage) {
    for (int16_t kind : {1, 3}) {
        SCOPED_TRACE(kind);
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        test::SetSpectating(t.c());
        test::SetOwnSeat(t.c(), kOwnSeat);
        // For the gold check all four seats stay, so no one is short of gold. A spectator's client
        // ends all the same, with the same message as for Bob's quit.
        t.Dispatch(Continue(kind, kind == 1 ? Staying(kBobSeat) : 15));
        EXPECT_TRUE(t.Ended());
        EXPECT_EQ(t.Status(), ExitStatus::Normal);
        EXPECT_TRUE(t.tc->TraceHas("msgbox 岱澜麻将: 有用户退出，旁观结束！"));
    }
}

}  // namespace
}  // namespace between
