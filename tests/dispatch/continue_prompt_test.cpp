// The break between hands (command 16 kinds 0 and 2): the continue question lays out the clock
// and the seat-change show once and updates the wealth label; the ready countdown of the result
// board or the start button answers; the next dealer is named, with the reconnect number that
// the next reconnect request presents.
#include <gtest/gtest.h>

#include <vector>

#include "between_hands.h"
#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "session/frm_reconnect.h"
#include "settlement/score_form.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace between {
namespace {

using test::Seconds;
using test::TableClient;

TEST_F(BetweenHands, TheReadyCountdownOfTheBoardAnswersTheContinueQuestionAtItsLastSecond) {
    MainForm& m = c().main;
    EndHand();
    ASSERT_TRUE(c().Score.Visible());
    ASSERT_EQ(c().net.TickFlag[SlotReadyCountdown], -1);
    const plat::Millis boardShown = world.Loop().Now();
    Dispatch(Continue(0).Echo(3, 4).Little32(kContinueWealthAt, 120));

    EXPECT_EQ(c().hand.GameRunning, 0);
    EXPECT_EQ(c().dispatch.ContinuePromptArmed, 0);
    EXPECT_EQ(c().dispatch.SeatChangeArmed, 0);
    // The clock goes below the wealth picture, the seat-change show beside the own hand, its
    // page below it; nothing of the show is visible yet.
    EXPECT_FLOAT_EQ(m.Time_Img.Left(), m.Imgwealth.Left());
    EXPECT_FLOAT_EQ(m.Time_Img.Top(), m.Imgwealth.Top() + 200);
    EXPECT_FLOAT_EQ(m.Number.Left(), m.Time_Img.Left() + 48);
    EXPECT_FLOAT_EQ(m.Number.Top(), m.Time_Img.Top() + 5);
    EXPECT_FLOAT_EQ(m.ImgShuffle.Left(), 136);
    EXPECT_FLOAT_EQ(m.ImgShuffle.Top(), 520);
    EXPECT_FLOAT_EQ(m.LblShuffle.Left(), 136);
    EXPECT_FLOAT_EQ(m.LblShuffle.Top(), 526);
    EXPECT_FLOAT_EQ(m.WebBrowser2.Left(), 136);
    EXPECT_FLOAT_EQ(m.WebBrowser2.Top(), 520 + m.ImgShuffle.Height());
    EXPECT_FLOAT_EQ(m.WebBrowser2.Height(), 2 * m.ImgShuffle.Height());
    EXPECT_FLOAT_EQ(m.WebBrowser2.Width(), m.ImgShuffle.Width());
    EXPECT_EQ(c().win.ShufflePending, -1);
    EXPECT_FALSE(m.ImgShuffle.Visible());
    EXPECT_FALSE(m.WebBrowser2.Visible());
    // The table's wealth factor is the new one.
    EXPECT_EQ(c().roster.WealthMultiplier, 120);
    EXPECT_EQ(m.lbwealth.Caption(), "120");
    EXPECT_TRUE(m.lbwealth.Visible());

    // The board's countdown runs 15 seconds on a slot that has been idle: the answer goes out
    // 15 seconds after the board, within the server's time.
    world.Advance(boardShown + Seconds(14.8) - world.Loop().Now());
    EXPECT_TRUE(Sent(CmdContinue).empty());
    ASSERT_TRUE(world.RunUntil([&] { return !Sent(CmdContinue).empty(); }, Seconds(1), 10));
    EXPECT_LE(world.Loop().Now() - boardShown, Seconds(15.2));
    const std::vector<test::SentPacket> sent = Sent(CmdContinue);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, ReadyAnswer(kOwnSeat, {3, 4}));
    EXPECT_FALSE(m.Time_Img.Visible());
    EXPECT_EQ(c().hand.HandResetDone, -1);
    // No seat change was announced: the seats stay.
    EXPECT_EQ(c().table.custom[0].SeatBit, kOwnSeat);
    EXPECT_FALSE(m.ImgShuffle.Visible());
    AdvanceSeconds(20);
    EXPECT_EQ(Sent(CmdContinue).size(), 1u);
}

TEST_F(BetweenHands, TheStartButtonAnswersBeforeTheCountdownEnds) {
    MainForm& m = c().main;
    EndHand();
    Dispatch(Continue(0).Echo(5, 6));
    AdvanceSeconds(4);
    ASSERT_EQ(c().win.ButtonDisabled[2], 0);
    m.AnNiu[2].FireClick();
    AdvanceTicks(2);
    const std::vector<test::SentPacket> sent = Sent(CmdContinue);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, ReadyAnswer(kOwnSeat, {5, 6}));
    EXPECT_TRUE(m.OK[0].Visible());
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], 0);
    EXPECT_FALSE(m.Time_Img.Visible());
    AdvanceSeconds(20);
    EXPECT_EQ(Sent(CmdContinue).size(), 1u);
}

TEST_F(BetweenHands, AnAnnouncedSeatChangeShowsWhenThePlayerIsReadyAndOneStartingNowAtOnce) {
    MainForm& m = c().main;
    EndHand();
    Dispatch(Continue(0).Byte(kContinueSeatChangeAt, 1).Little32(kContinueWealthAt, 90));
    EXPECT_EQ(c().dispatch.SeatChangeArmed, -1);
    // A second question before the dealer is named only updates the wealth label.
    m.Imgwealth.SetLeft(500);
    Dispatch(Continue(0).Little32(kContinueWealthAt, 80));
    EXPECT_EQ(m.lbwealth.Caption(), "80");
    EXPECT_NE(m.Time_Img.Left(), 500);
    EXPECT_EQ(c().dispatch.SeatChangeArmed, -1);

    m.AnNiu[2].FireClick();
    EXPECT_TRUE(m.ImgShuffle.Visible());
    EXPECT_TRUE(m.LblShuffle.Visible());
    EXPECT_EQ(m.LblShuffle.Caption(), "正在随机换座中..");
    EXPECT_TRUE(m.WebBrowser2.Visible());
    EXPECT_EQ(c().win.ShufflePending, 0);
    EXPECT_EQ(c().win.ShuffleShown, -1);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(c().table.custom[side].SeatBit, 0) << side;
    // The ready answer was built before the seats were withdrawn.
    AdvanceTicks(2);
    ASSERT_EQ(Sent(CmdContinue).size(), 1u);
    EXPECT_EQ(Sent(CmdContinue)[0].rec.seat, kOwnSeat);

    // The dealer hides the show; its caption keeps turning until the next seating ends it.
    Dispatch(Continue(2, 1));
    EXPECT_FALSE(m.ImgShuffle.Visible());
    EXPECT_FALSE(m.LblShuffle.Visible());
    EXPECT_FALSE(m.WebBrowser2.Visible());
    EXPECT_TRUE(m.TimerShuffle.Enabled());

    // The next break's show starts with the question itself; the seats stay and the wealth
    // label is left alone.
    test::SetSeatBits(c(), kSeatBits);
    EndHand();
    Dispatch(Continue(0).Values({0, 0, 1, 0}).Little32(kContinueWealthAt, 70));
    EXPECT_TRUE(m.ImgShuffle.Visible());
    EXPECT_EQ(c().win.ShuffleShown, -1);
    EXPECT_EQ(c().win.ShufflePending, -1);
    EXPECT_EQ(c().table.custom[0].SeatBit, kOwnSeat);
    EXPECT_EQ(c().roster.WealthMultiplier, 80);
    EXPECT_EQ(m.lbwealth.Caption(), "80");
}

struct Screen {
    int width, height;
};

TEST(ContinueQuestion, TheWealthLabelByFactorAndScreen) {
    struct Case {
        int32_t before;
        uint32_t factor;
        int16_t startsNow;
        int32_t after;
        const char* caption;  // nullptr: hidden
        float font, left, leftSmall, top;
    };
    const Case cases[] = {
        {200, 100, 0, 100, "100", 13, 54, 10, 292},
        {200, 99, 0, 99, "99", 18, 56, 8, 289},
        {200, 2, 0, 2, "2", 18, 56, 8, 289},
        // No wealth doubling at the table: the factor is not read.
        {0, 150, 0, 0, nullptr, 0, 0, 0, 0},
        // A seat change that starts now leaves the wealth alone.
        {200, 150, 1, 200, "old", 0, 0, 0, 0},
        // A factor of 2^31 or more is no factor: the table keeps its own.
        {200, 0x80000005u, 0, 200, "200", 13, 54, 10, 292},
    };
    for (Screen s : {Screen{1280, 1024}, Screen{800, 600}}) {
        TableClient t(
            {.stage = test::Stage::Welcomed, .screenWidth = s.width, .screenHeight = s.height});
        ASSERT_TRUE(t.connected);
        Client& c = t.c();
        MainForm& m = c.main;
        const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(s.width) + " " + std::to_string(k.factor));
            test::SetWealthMultiplier(c, k.before);
            m.lbwealth.SetCaption("old");
            m.lbwealth.SetVisible(true);
            m.Imgwealth.SetVisible(true);
            t.Dispatch(
                Continue(0).Values({0, 0, k.startsNow, 0}).Little32(kContinueWealthAt, k.factor));
            EXPECT_EQ(c.roster.WealthMultiplier, k.after);
            EXPECT_EQ(m.lbwealth.Visible(), k.caption != nullptr);
            EXPECT_EQ(m.Imgwealth.Visible(), k.caption != nullptr);
            if (k.caption) {
                EXPECT_EQ(m.lbwealth.Caption(), k.caption);
            }
            if (k.font > 0) {
                EXPECT_FLOAT_EQ(m.lbwealth.GetFont().size, k.font);
                EXPECT_FLOAT_EQ(m.lbwealth.Left(), k.left * sx + (sx < 1.0f ? k.leftSmall : 0));
                EXPECT_FLOAT_EQ(m.lbwealth.Top(), k.top * sy);
            }
        }
    }
}

TEST_F(BetweenHands, InSpectatorModeTheQuestionMovesNoControlButTheWealthLabel) {
    MainForm& m = c().main;
    test::SetSpectating(c());
    test::SetHandRunning(c());
    const float clockLeft = m.Time_Img.Left();
    Dispatch(Continue(0)
                 .Values({0, 0, 0, 0})
                 .Byte(kContinueSeatChangeAt, 1)
                 .Little32(kContinueWealthAt, 300));
    EXPECT_EQ(c().dispatch.ContinuePromptArmed, 0);
    EXPECT_EQ(c().hand.GameRunning, 0);
    EXPECT_EQ(c().dispatch.SeatChangeArmed, 0);
    EXPECT_EQ(c().win.ShufflePending, 0);
    EXPECT_FLOAT_EQ(m.Time_Img.Left(), clockLeft);
    EXPECT_EQ(m.lbwealth.Caption(), "300");
}

TEST_F(BetweenHands, TheNextDealerByItsSeatBit) {
    struct Case {
        uint8_t seat;
        const char* wind;
        int dealerSide;  // -1: none
    };
    const Case cases[] = {{kAliceSeat, "南", 2}, {kBobSeat, "西", 1}, {kOwnSeat, "北", 0},
                          {kCarolSeat, "东", 3}, {0, "南", -1},       {6, "北", -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(int{k.seat});
        test::MarkDealer(c(), -1);
        test::ArmContinuePrompt(c(), false);
        Dispatch(Continue(2, k.seat));
        EXPECT_EQ(c().main.Zhuang.Caption(), k.wind);
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(c().table.custom[side].DealerFlag, side == k.dealerSide ? -1 : 0) << side;
        EXPECT_EQ(c().dispatch.ContinuePromptArmed, -1);
    }
    EXPECT_EQ(c().roster.PreviousTableNames[0], "bob");
    EXPECT_EQ(c().roster.PreviousTableNames[1], "alice");
    EXPECT_EQ(c().roster.PreviousTableNames[2], "carol");
}

TEST_F(BetweenHands, ChangedPlayersLogTheOwnPlayerInToTheVideoServerAgain) {
    for (int16_t video : {0, -1}) {
        SCOPED_TRACE(video);
        test::SetVideoOn(c(), video != 0);
        VideoOf(c()).VideoServerOk = -1;
        test::SetChangedSeatCount(c(), 2);
        const bool before = tc->TraceHas("video login");
        Dispatch(Continue(2, kOwnSeat));
        EXPECT_EQ(c().roster.ChangedSeatCount, 0);
        EXPECT_EQ(tc->TraceHas("video login"), before || video != 0);
        // With video on the relay's answer confirms the new log-in.
        EXPECT_TRUE(world.RunUntil([&] { return VideoOf(c()).VideoServerOk == -1; }));
    }
}

TEST_F(BetweenHands, TheDealerBringsAMinimisedTableForwardUnlessTheBossKeyHidIt) {
    MainForm& m = c().main;
    for (int16_t boss : {0, -1}) {
        SCOPED_TRACE(boss);
        m.SetWindowState(plat::WindowState::Minimized);
        test::SetBossKeyUsed(c(), boss != 0);
        const int minimizes = lobby.Minimizes();
        Dispatch(Continue(2, kOwnSeat));
        EXPECT_EQ(m.GetWindowState(),
                  boss != 0 ? plat::WindowState::Minimized : plat::WindowState::Normal);
        // The table window's own restore minimises the lobby too.
        if (boss != 0) {
            EXPECT_EQ(lobby.Minimizes(), minimizes);
        } else {
            EXPECT_GE(lobby.Minimizes() - minimizes, 1);
        }
    }
}

TEST_F(BetweenHands, TheReconnectRequestPresentsTheNumberTheDealerMessageBrought) {
    Dispatch(Continue(2, kOwnSeat).Bytes(kReconnectIdAt, {0x78, 0x56, 0x34, 0x92}));
    EXPECT_EQ(c().net.ReconnectId, static_cast<int32_t>(0x92345678u));
    // The server goes away; the client wins the connection back with its request.
    server.StopListening();
    conn().Close();
    ASSERT_TRUE(world.RunUntil([&] { return c().frmReconnect.Loaded(); }, Seconds(1), 5));
    ASSERT_TRUE(server.ListenAgain());
    ASSERT_TRUE(world.RunUntil([&] { return server.ConnectionCount() == 2; }, Seconds(10)));
    ASSERT_TRUE(world.RunUntil([&] { return conn().Received().size() >= 272; }));
    const test::SentPacket request = Sent()[0];
    EXPECT_EQ(request.bytes[3], CmdReconnect);
    EXPECT_EQ(request.bytes[268], 0x78);
    EXPECT_EQ(request.bytes[269], 0x56);
    EXPECT_EQ(request.bytes[270], 0x34);
    EXPECT_EQ(request.bytes[271], 0x92);
}

}  // namespace
}  // namespace between
