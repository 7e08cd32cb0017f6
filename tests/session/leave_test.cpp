// Leaving the table: the leave dialog and the other-player-left dialog, the leave packet and its
// wait, the reset of the per-table state, the result history file and giving the screen back to
// the lobby.
#include <gtest/gtest.h>

#include <fstream>

#include "chat/talk_form.h"
#include "connection/lobby_link.h"
#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "platform/net/winsock.h"
#include "props/state.h"
#include "session/frm_exit.h"
#include "session/frm_other_exit.h"
#include "session/leave.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "support/recording_plugin.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::Cmd;
using test::Stage;
using test::TableClient;

// A speech-bubble window that records when it is unloaded.
struct Bubble {
    // The unload handler is set before Load and Show, so no unload of this form can go unrecorded.
    // It captures this, so a Bubble must stay where it was built and outlive the click that
    // unloads it.
    explicit Bubble(plat::App& app) : form(app, "frmSpeakBox") {
        form.SetCaption("speakbox");
        form.OnUnload = [this] { unloadedAt = form.GetApp().Loop().Now(); };
        form.Load();
        form.Show();
    }
    plat::Form form;
    // Stays -1 while the window has not been unloaded. A bubble that is never closed then makes
    // unloadedAt - clicked negative, so the lower bound in the test fails instead of passing by
    // chance.
    plat::Millis unloadedAt = -1;
};

// The stream is a temporary, destroyed at the end of the statement, so the file is written out and
// closed before the dialog tries to remove it.
void WriteHistory(Client& c) {
    std::ofstream(c.app.ProgramFolder() / "info.wq") << "[juNum:1]\n";
}

TEST(Leave, TheLeaveDialogTellsTheServerOnceAndGivesTheScreenBack) {
    // The flags here use 0 for false and -1 for true. The two runs differ only in the reconnected
    // flag, which doubles the expected wait from 400 to 800 ms.
    for (int16_t reconnected : {0, -1}) {
        SCOPED_TRACE(reconnected);
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetOwnSeat(c, 8);
        test::SetReconnected(c, reconnected != 0);
        // From here to the bubble, the table is given something to lose: hand number 3, one chat
        // line, a history file and an open window. Without these the checks after the click would
        // pass even if nothing were reset.
        test::SetHandNumber(c, 3);
        c.Talk.Text1.AddItem(" hello");
        WriteHistory(c);
        Bubble bubble(c.app);
        // The count is taken as a baseline because the lobby may have been restored earlier; the
        // test asks for exactly one more.
        int restores = wc.lobby.Restores();

        c.frmExit.Show();
        EXPECT_EQ(c.frmExit.Opacity(), 200);
        // Read after Show, so only time spent inside the click handler is measured. The handler
        // runs the loop through its wait before it returns, which is why the results can be
        // checked right after FireClick.
        plat::Millis clicked = wc.world.Loop().Now();
        c.frmExit.pbCloseMe.FireClick();

        auto leaves = wc.Sent(16);
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves[0].bytes, Cmd(16).Seat(8).Build());  // no echo token either
        plat::Millis wait = reconnected ? 800 : 400;
        // With the bound below, this pins the wait to a 50 ms window: 400 to 449 ms normally and
        // 800 to 849 ms after a reconnect, so neither wait can pass for the other.
        EXPECT_GE(bubble.unloadedAt - clicked, wait);
        EXPECT_LT(bubble.unloadedAt - clicked, wait + 50);

        EXPECT_FALSE(c.frmExit.Loaded());
        EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kClosed);
        EXPECT_FALSE(c.main.TimerBong.Enabled());
        EXPECT_FALSE(c.main.TimerKeepAlive.Enabled());
        EXPECT_EQ(c.net.g_bCanRecon, 0);
        EXPECT_EQ(c.win.ButtonDisabled[2], -1);
        EXPECT_EQ(c.hand.juNum, 0);
        EXPECT_EQ(c.Talk.Text1.ListCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(c.app.ProgramFolder() / "info.wq"));
        EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
        EXPECT_EQ(wc.lobby.Restores(), restores + 1);
        // Five more seconds let any late timer fire: the leave packet must not be repeated, and
        // the program must go on running behind the minimized window.
        wc.AdvanceSeconds(5);
        EXPECT_EQ(wc.Sent(16).size(), 1u);
        EXPECT_FALSE(wc.Ended());
    }
}

TEST(Leave, WithoutAConnectionNothingIsSentButTheTableIsReset) {
    TableClient cc;  // never welcomed: a lost connection is not won back
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    cc.conn().Close();
    // The close on the server side reaches the client only as the loop runs. Clicking before the
    // state has changed would test the connected path instead.
    ASSERT_TRUE(
        cc.world.RunUntil([&] { return c.main.Winsock1.State() != plat::Winsock::kConnected; }));
    test::NameSeat(c, 2, "carol");
    int restores = cc.lobby.Restores();
    c.frmExit.Show();
    c.frmExit.pbCloseMe.FireClick();
    EXPECT_TRUE(cc.Sent(16).empty());
    EXPECT_EQ(c.table.custom[2].name, "");
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
    EXPECT_EQ(cc.lobby.Restores(), restores + 1);
    EXPECT_FALSE(cc.Ended());
}

TEST(Leave, TheWarningShowsOnlyDuringAHandAndNotToASpectator) {
    struct Case {
        int16_t running, spectator;
        bool warned;
    };
    // The warning needs a hand in progress and a player who is not watching: running -1 with
    // spectator 0 shows it, while no hand, or a hand with spectator -1, hides it.
    for (const Case& k : {Case{-1, 0, true}, Case{0, 0, false}, Case{-1, -1, false}}) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetHandRunning(c, k.running != 0);
        test::SetSpectating(c, k.spectator != 0);
        c.frmExit.Show();
        EXPECT_EQ(c.frmExit.Label2.Visible(), k.warned);
        // The caption is checked in all three cases, hidden or not, since only the label's
        // visibility depends on the state.
        EXPECT_EQ(c.frmExit.Label2.Caption(), "游戏正在进行，逃跑会扣分！");
        EXPECT_EQ(c.frmExit.Label1.Caption(), "您真的要退出吗？");
    }
}

TEST(Leave, TheDialogsShowTheirFacesAndButtons) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    // Returns both dimensions as a pair, so one comparison covers width and height.
    auto size = [](const plat::Picture& p) { return std::pair(p.WidthPx(), p.HeightPx()); };
    const std::pair<int, int> button{70, 29};

    c.frmExit.Show();
    EXPECT_EQ(size(c.frmExit.GetPicture()), std::pair(320, 180));
    EXPECT_EQ(size(c.frmExit.pbCloseMe.GetPicture()), button);
    EXPECT_EQ(size(c.frmExit.pbCancel.GetPicture()), button);
    c.frmExit.Unload();
    // During the seat-change show the face goes; the next load has it again.
    test::SetSeatChangeShown(c);
    c.frmExit.Show();
    EXPECT_TRUE(c.frmExit.GetPicture().Empty());
    c.frmExit.Unload();
    test::SetSeatChangeShown(c, false);
    c.frmExit.Show();
    EXPECT_EQ(size(c.frmExit.GetPicture()), std::pair(320, 180));

    c.frmOtherExit.Show();
    EXPECT_EQ(size(c.frmOtherExit.GetPicture()), std::pair(320, 180));
    EXPECT_EQ(size(c.frmOtherExit.imgOK.GetPicture()), button);
    EXPECT_EQ(size(c.frmOtherExit.imgCancel.GetPicture()), button);
    EXPECT_EQ(c.frmOtherExit.Caption(), "退出");
}

TEST(Leave, CancelOnlyClosesTheDialog) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    c.frmExit.Show();
    c.frmExit.pbCancel.FireClick();
    EXPECT_FALSE(c.frmExit.Loaded());
    // Gives a delayed packet or a late close time to show up before the checks that nothing
    // happened.
    wc.AdvanceSeconds(1);
    EXPECT_TRUE(wc.Sent(16).empty());
    EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kConnected);
    EXPECT_NE(c.main.GetWindowState(), plat::WindowState::Minimized);
}

TEST(Leave, ThePluginIsToldFirstAndShutDown) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    test::RecordingPlugin& p = test::InstallPlugin(c, 1);
    plat::Millis clicked = wc.world.Loop().Now();
    c.frmExit.Show();
    c.frmExit.pbCloseMe.FireClick();
    // Compares the whole list, so a second notification or a single true would fail as well.
    EXPECT_EQ(p.updated, std::vector<bool>{false});
    // The plugin adds at least 250 ms to the 400 ms wait of a client that has not reconnected, 650
    // ms in all. There is no upper bound.
    EXPECT_GE(wc.world.Loop().Now() - clicked, 250 + 400);
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, 0);
}

TEST(Leave, WithTheLobbyGoneTheClientEnds) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    wc.lobby.Close();
    c.frmExit.Show();
    // Ending the program may unwind out of the click handler as ProgramEnded. Catching it lets the
    // test go on to its checks; Ended and Status decide whether the client really ended.
    try {
        c.frmExit.pbCloseMe.FireClick();
    } catch (const plat::ProgramEnded&) {
    }
    EXPECT_TRUE(wc.Ended());
    EXPECT_EQ(wc.Status(), ExitStatus::Normal);
    // The leave packet still goes out, once, even though there is no lobby to return to.
    EXPECT_EQ(wc.Sent(16).size(), 1u);
}

TEST(Leave, OtherPlayerLeftDialogLeavesOrStays) {
    {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        c.frmOtherExit.Label1.SetCaption("玩家bob退出了游戏！游戏结束！");
        c.frmOtherExit.Show();
        EXPECT_EQ(c.frmOtherExit.imgOK.Height(), 30);
        int restores = wc.lobby.Restores();
        c.frmOtherExit.imgOK.FireClick();
        EXPECT_TRUE(wc.Sent(16).empty());  // the server was told already
        EXPECT_FALSE(c.frmOtherExit.Loaded());
        EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kClosed);
        EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
        EXPECT_EQ(wc.lobby.Restores(), restores + 1);
    }
    {
        // A fresh client is needed because the OK branch above leaves its connection closed and
        // its window minimized.
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetHandRunning(c);
        test::SetMeatBunChoice(c, 2);
        // Minimized first, so that the Normal state expected after Cancel proves the dialog
        // brought the window back.
        c.main.SetWindowState(plat::WindowState::Minimized);
        c.frmOtherExit.Show();
        c.frmOtherExit.imgCancel.FireClick();
        EXPECT_FALSE(c.frmOtherExit.Loaded());
        EXPECT_EQ(c.dispatch.TableClosed, -1);
        EXPECT_EQ(c.hand.GameRunning, 0);
        EXPECT_EQ(c.settle.MeatBunChoice, 0);
        // The connection watch is off although the socket stays connected: staying ends the hand
        // and marks the table closed, without leaving the server.
        EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch], 0);
        EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Normal);
        EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kConnected);
    }
}

TEST(Leave, ResetEmptiesThePerTableRecords) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    // Four men seated, each with a voice drawn and the table's wealth.
    test::seated::SeatTable(wc, {1, 1, 1, 1});
    c.main.lbwealth.SetCaption("300");
    c.main.lbwealth.SetVisible(true);
    c.main.Words.SetVisible(true);
    c.Score.Show();
    // Called directly, without a dialog, a packet or a wait, so the checks below concern the reset
    // alone.
    ResetSession(c);
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(c.table.custom[side].name, "");
        EXPECT_EQ(c.table.custom[side].SeatBit, 0);
        EXPECT_EQ(c.roster.PlayerInfo[side].NickName, "");
        EXPECT_EQ(c.roster.PlayerInfo[side].Sex, 0);
        // The voice outlives the name and sex of the same record, so the reset must not simply
        // replace PlayerInfo with an empty one.
        EXPECT_EQ(c.roster.PlayerInfo[side].VoiceSet, "27");  // kept
        EXPECT_EQ(c.roster.SeatWealth[side], 0);
    }
    EXPECT_EQ(c.main.lbwealth.Caption(), "0");
    EXPECT_FALSE(c.main.lbwealth.Visible());
    EXPECT_FALSE(c.main.Words.Visible());
    EXPECT_FALSE(c.Score.Visible());
    EXPECT_EQ(c.roster.RosterComplete, 0);
    EXPECT_EQ(c.roster.SeatedCount, 0);
    EXPECT_EQ(c.main.Sysmsg[0].ListCount(), 0);
    EXPECT_EQ(c.net.LoginPending, 0);
    // Slots 4 and 8 are not in the list, so this test says nothing about them. The slot number is
    // printed on failure.
    for (int slot : {0, 1, 2, 3, 5, 6, 7, 9})
        EXPECT_EQ(c.net.TickFlag[slot], 0) << slot;
}

TEST(Leave, TheVideoPanelsAndTheOthersNamesGoWithTheVideoConnections) {
    for (int16_t video : {0, -1}) {
        SCOPED_TRACE(video);
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        MainForm& m = c.main;
        test::SetVideoOn(c, video != 0);
        test::SetCameraPresent(c, true);
        test::NameSeats(c, {"p0", "p1", "p2", "p3"});
        // Everything is made visible in both runs, so the run without video shows that the panels
        // are left alone and the run with video that they are hidden.
        m.PicLocal[0].SetVisible(true);
        m.Tiplbl.SetVisible(true);
        for (int seat = 1; seat <= 3; ++seat) {
            m.PicLocal[seat].SetVisible(true);
            m.ImgShow[seat].SetVisible(true);
            m.ImgKuang[seat].SetVisible(true);
            m.vshow1[seat].SetVisible(true);
        }
        LeaveTable(c);  // as the dispatcher calls it when a player quits
        bool down = video != 0;
        // Seat 0 keeps its name in both runs; the names of seats 1 to 3 are emptied only when
        // video was on.
        EXPECT_EQ(c.table.custom[0].name, "p0");
        EXPECT_EQ(m.PicLocal[0].Visible(), !down);
        EXPECT_EQ(m.Tiplbl.Visible(), !down);
        for (int seat = 1; seat <= 3; ++seat) {
            SCOPED_TRACE(seat);
            EXPECT_EQ(c.table.custom[seat].name.empty(), down);
            EXPECT_EQ(m.PicLocal[seat].Visible(), !down);
            EXPECT_EQ(m.ImgShow[seat].Visible(), !down);
            EXPECT_EQ(m.ImgKuang[seat].Visible(), !down);
            EXPECT_EQ(m.vshow1[seat].Visible(), !down);
        }
        // The camera flag is cleared in both runs, unlike the panels and names, which depend on
        // video being on.
        EXPECT_EQ(VideoOf(c).CameraPresent, 0);
        EXPECT_EQ(m.Winsock1.State(), plat::Winsock::kConnected);  // not closed here
    }
}

}  // namespace
