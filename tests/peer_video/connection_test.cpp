// The video connection of a hand, driven by the game server's commands: the own camera over the
// own head picture and the log-in at the hand's start, one channel per other player at the first
// discard, the teardown at the hand's end; each once per hand, none with video off, and only the
// camera while watching a table.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/client.h"
#include "commands/settings_form.h"
#include "peer_video_fixture.h"
#include "support/staging.h"
#include "video/video_connection.h"
#include "video/video_windows.h"
#include "window/main_form.h"
#include "window/message_lines.h"
#include "window/state.h"

namespace peer_video {
namespace {

using test::Cmd;

bool HasLine(Client& c, const std::string& text) {
    for (int i = 0; i < 2; ++i) {
        const plat::ListBox& l = c.main.Sysmsg[i];
        for (int k = 0; k < l.ListCount(); ++k)
            if (l.List(k) == text) return true;
    }
    return false;
}

using Connection = PeerVideoTest;

TEST_F(Connection, AHandStartOpensTheCameraOverTheHeadAndLogsInUnderTheOwnNameOnce) {
    m().vcap1.SetCamera("pattern");
    size_t mark = Mark();
    Dispatch(Cmd(CmdHandStart));
    EXPECT_EQ(Calls(mark),
              (std::vector<std::string>{"camera prepare", "camera start", OwnLogin()}));
    const VCapControl& camera = m().vcap1;
    EXPECT_EQ(v().CameraPresent, -1);
    EXPECT_TRUE(camera.Visible());
    EXPECT_FLOAT_EQ(camera.Top(), m().Tou[0].Top());
    EXPECT_FLOAT_EQ(camera.Height(), m().Tou[0].Height() - 7 * c().win.ScreenScaleX);
    // The own strip sits right under the picture; the frame label ten pixels beyond it.
    EXPECT_FLOAT_EQ(m().PicLocal[0].Top(), camera.Top() + camera.Height());
    EXPECT_TRUE(m().PicLocal[0].Visible());
    EXPECT_FLOAT_EQ(m().Proponeself.Left(), camera.Left() - 10);
    EXPECT_EQ(camera.CaptureSetting, 2);
    ASSERT_TRUE(world.RunUntil([&] { return v().VideoServerOk == -1; }));
    EXPECT_EQ(Relay().LoginName(), kOwn);

    // The deal and a repeated start change nothing.
    mark = Mark();
    Dispatch(Cmd(CmdDealTiles).Seat(1));
    Dispatch(Cmd(CmdHandStart));
    EXPECT_TRUE(Calls(mark).empty());
}

TEST_F(Connection, FourTicksAfterACameraStartThePictureIsShownOnceMore) {
    v().CameraPresent = -1;
    v().OwnCameraSwitchPending = -1;
    v().OwnCameraSwitchTicks = 0;
    m().vcap1.SetVisible(false);
    AdvanceTicks(3);
    EXPECT_FALSE(m().vcap1.Visible());
    AdvanceTicks(1);
    EXPECT_TRUE(m().vcap1.Visible());
    EXPECT_EQ(v().OwnCameraSwitchPending, 0);
    m().vcap1.SetVisible(false);
    AdvanceTicks(8);
    EXPECT_FALSE(m().vcap1.Visible());
}

TEST_F(Connection, WithoutACameraTheLineSaysSoTheLogInGoesOnAndTheNextHandTriesAgain) {
    // The camera missing at start-up already said so.
    EXPECT_TRUE(HasLine(c(), kNoCamera));
    m().Sysmsg[0].Clear();
    m().Sysmsg[1].Clear();
    size_t mark = Mark();
    Dispatch(Cmd(CmdHandStart));
    EXPECT_TRUE(HasLine(c(), kNoCamera));
    EXPECT_EQ(v().CameraPresent, 0);
    EXPECT_FALSE(m().vcap1.Visible());
    EXPECT_FALSE(m().PicLocal[0].Visible());
    EXPECT_EQ(v().OwnCameraSwitchPending, 0);
    const auto calls = Calls(mark);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "camera start"), 1);
    EXPECT_EQ(calls.back(), OwnLogin());

    Dispatch(Cmd(CmdHandEnd));
    m().vcap1.SetCamera("pattern");
    Dispatch(Cmd(CmdHandStart));
    EXPECT_EQ(v().CameraPresent, -1);
}

TEST_F(Connection, ARefusedLogInLeavesTheServerUnconfirmed) {
    world.Relay().answerLogin = false;
    Dispatch(Cmd(CmdHandStart));
    ASSERT_TRUE(world.RunUntil([&] { return world.Relay().Of(kOwn) != nullptr; }));
    Relay().Send(
        vcapshow::LoginReplyMessage(vcapshow::kRefused, vcapshow::RefusalReason::NameInUse));
    world.Advance(200);
    EXPECT_FALSE(m().P2PSocket1.LoggedIn());
    EXPECT_EQ(v().VideoServerOk, 0);
}

TEST_F(Connection, WithVideoOffTheStepsOnlyKeepTheirGuards) {
    v().VideoEnabled = 0;
    m().vcap1.SetCamera("pattern");
    size_t mark = Mark();
    Dispatch(Cmd(CmdHandStart));
    Dispatch(Cmd(CmdDiscard).Seat(2));
    EXPECT_TRUE(Calls(mark).empty());
    EXPECT_EQ(v().VideoGuards, (plat::CheckedArray<int16_t, 4>{0, -1, -1, 0}));
    EXPECT_FALSE(m().vcap1.Visible());
    Dispatch(Cmd(CmdHandEnd));
    EXPECT_TRUE(Calls(mark).empty());
    EXPECT_EQ(v().VideoGuards, (plat::CheckedArray<int16_t, 4>{0, 0, 0, -1}));
}

// Video switched off in the settings dialog during a hand: the camera stops and its picture goes
// at once, and no later hand brings a panel back (a frozen camera over the head); the heads
// stand until video is switched on again.
TEST_F(Connection, VideoSwitchedOffDuringAHandShowsNoPanelAtTheNextHand) {
    m().vcap1.SetCamera("pattern");
    Dispatch(Cmd(CmdHandStart));
    ASSERT_TRUE(world.RunUntil([&] { return v().VideoServerOk == -1; }));
    Link(15, 15, 15);
    FrameFrom("alice", {1});
    ASSERT_TRUE(m().vcap1.Visible());
    ASSERT_TRUE(m().vshow1[2].Visible());

    m().AnNiu[3].FireClick();            // 设置
    c().VosSet.Command2[4].FireClick();  // 视频功能 off
    c().VosSet.Command1[0].FireClick();  // OK
    auto expectNoPanel = [&](const char* when) {
        EXPECT_FALSE(m().vcap1.Visible()) << when;
        EXPECT_FALSE(m().PicLocal[0].Visible()) << when;
        EXPECT_TRUE(m().Tou[0].Visible()) << when;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_FALSE(m().vshow1[k].Visible()) << when << " " << k;
            EXPECT_TRUE(m().Tou[k].Visible()) << when << " " << k;
        }
    };
    expectNoPanel("switched off");
    AdvanceTicks(5);
    expectNoPanel("a moment later");
    const size_t mark = Mark();
    for (int hand = 0; hand < 2; ++hand) {
        Dispatch(Cmd(CmdDiscard).Seat(2));
        Dispatch(Cmd(CmdHandEnd));
        expectNoPanel("the hand's end");
        Dispatch(Cmd(CmdHandStart));
        Dispatch(Cmd(CmdDealTiles).Seat(1));
        AdvanceTicks(5);
        expectNoPanel("the next hand");
    }
    EXPECT_TRUE(Calls(mark).empty()) << testing::PrintToString(Calls(mark));

    // Switched on again, the camera runs and shows once more.
    m().AnNiu[3].FireClick();
    c().VosSet.Command2[4].FireClick();
    c().VosSet.Command1[0].FireClick();
    EXPECT_TRUE(m().vcap1.Visible());
}

// A watching client's camera comes and goes with each hand as a player's does, over the watched
// seat's head; the seat being another player's, the client logs in nowhere and binds nobody.
TEST_F(Connection, AWatchingClientOpensItsCameraEachHandButLogsInAndBindsNobody) {
    test::SetSpectating(c());
    m().vcap1.SetCamera("pattern");
    for (int hand = 0; hand < 2; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        size_t mark = Mark();
        Dispatch(Cmd(CmdHandStart));
        Dispatch(Cmd(CmdDealTiles).Seat(2));
        Dispatch(Cmd(CmdDiscard).Seat(2));
        AdvanceTicks(5);
        EXPECT_EQ(Calls(mark), (std::vector<std::string>{"camera prepare", "camera start"}));
        EXPECT_EQ(v().CameraPresent, -1);
        EXPECT_TRUE(m().vcap1.Visible());
        EXPECT_FLOAT_EQ(m().vcap1.Left(), m().Tou[0].Left());
        mark = Mark();
        Dispatch(Cmd(CmdHandEnd));
        EXPECT_EQ(Calls(mark), (std::vector<std::string>{"camera stop", "video logout"}));
        EXPECT_FALSE(m().vcap1.Visible());
        EXPECT_TRUE(m().Tou[0].Visible());
    }
    EXPECT_FALSE(m().P2PSocket1.LoggedIn());
    EXPECT_EQ(m().P2PSocket1.Stats().framesSent, 0u);
}

TEST_F(Connection, ALostRelayMeansNoVideoAndTheHandPlaysOn) {
    m().vcap1.SetCamera("pattern");
    Dispatch(Cmd(CmdHandStart));
    ASSERT_TRUE(world.RunUntil([&] { return v().VideoServerOk == -1; }));
    Link(15, 15, 15);
    Relay().Close();
    ASSERT_TRUE(world.RunUntil([&] { return !m().P2PSocket1.LoggedIn(); }));
    // The channels wait; the camera's frames go nowhere and the client does not log in again.
    for (int16_t ch = 1; ch <= 3; ++ch)
        EXPECT_LT(m().P2PSocket1.PeerState(ch), 10) << ch;
    const uint64_t sent = m().P2PSocket1.Stats().framesSent;
    world.Advance(1000);
    EXPECT_EQ(m().P2PSocket1.Stats().framesSent, sent);
    EXPECT_EQ(world.Relay().ConnectionCount(), 1u);
    EXPECT_EQ(v().CameraPresent, -1);
    Dispatch(Cmd(CmdDiscard).Seat(2));
    Dispatch(Cmd(CmdHandEnd));
    EXPECT_FALSE(Ended());
    // The next hand logs in afresh.
    Dispatch(Cmd(CmdHandStart));
    ASSERT_TRUE(world.RunUntil([&] { return m().P2PSocket1.LoggedIn(); }));
    EXPECT_EQ(world.Relay().ConnectionCount(), 2u);
}

TEST(PeerVideoChannels, EachPlayerGetsTheChannelThatCarriesItOrTheFirstFreeOne) {
    struct Case {
        const char* why;
        std::vector<test::PeerSetup> before;  // channels 1-3
        std::vector<std::string> connects;
    };
    const Case cases[] = {
        {"all free: each seat its own",
         {},
         {"video connect peer 1 bob", "video connect peer 2 alice", "video connect peer 3 carol"}},
        {"alice already on channel 3 keeps it; the others take the first free ones",
         {{"", 0}, {"", 0}, {"alice", 5}},
         {"video connect peer 1 bob", "video connect peer 3 alice", "video connect peer 2 carol"}},
        {"connected players are left alone",
         {{"bob", 15}, {"alice", 12}, {"", 0}},
         {"video connect peer 3 carol"}},
        {"no free channel: each seat's own, while it is not connected",
         {{"x", 5}, {"y", 15}, {"z", 5}},
         {"video connect peer 1 bob", "video connect peer 3 carol"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        test::TableClient t;
        ASSERT_TRUE(t.connected);
        Client& c = t.c();
        test::SetVideoOn(c, true);
        c.main.P2PSocket1.UserCount = 3;
        for (int s = 1; s <= 3; ++s)
            test::NameSeat(c, s, kPeers[static_cast<size_t>(s - 1)]);
        std::vector<test::PeerSetup> before = k.before;
        before.resize(3);
        ASSERT_TRUE(test::LinkVideoPeers(t.world, c.main.P2PSocket1, kOwn, before));
        size_t mark = t.tc->app->TraceLines().size();
        t.Dispatch(Cmd(CmdDiscard).Seat(2));
        t.Dispatch(Cmd(CmdDiscard).Seat(4));
        std::vector<std::string> connects;
        const auto& lines = t.tc->app->TraceLines();
        for (size_t i = mark; i < lines.size(); ++i)
            if (lines[i].rfind("video connect", 0) == 0) connects.push_back(lines[i]);
        EXPECT_EQ(connects, k.connects);
    }
}

TEST_F(Connection, TheFirstHandEndTearsDownByNameAndTheNextHandStartsAfresh) {
    m().vcap1.SetCamera("pattern");
    Dispatch(Cmd(CmdHandStart));
    // Alice is on bob's channel number; she is dropped by her name.
    ASSERT_TRUE(test::LinkVideoPeers(world, m().P2PSocket1, kOwn,
                                     {{"alice", 15}, {"bob", 15}, {"carol", 15}}));
    for (int k = 1; k <= 3; ++k) {
        v().PanelBlocked[k - 1] = -1;
        v().PeerPanelShown[k - 1] = -1;
        v().PeerSendCounter[k - 1] = 7;
        v().LastVideoFrame[k] = {1, 2, 3};
        m().vshow1[k].SetVisible(true);
        m().PicLocal[k].SetVisible(true);
        m().Tou[k].SetVisible(false);
    }
    ToggleVideoWindow(c(), 2);
    size_t mark = Mark();
    for (int i = 0; i < 4; ++i)
        Dispatch(Cmd(CmdHandEnd));
    const auto calls = Calls(mark);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"video drop peer 2", "video drop peer 1",
                                        "video drop peer 3", "camera stop", "video logout"}));
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(v().PanelBlocked[k - 1], 0);
        EXPECT_EQ(v().PeerPanelShown[k - 1], 0);
        EXPECT_EQ(v().PeerSendCounter[k - 1], 0);
        EXPECT_TRUE(v().LastVideoFrame[k].empty());
        EXPECT_FALSE(m().vshow1[k].Visible());
        EXPECT_FALSE(m().PicLocal[k].Visible());
        EXPECT_TRUE(m().Tou[k].Visible());
    }
    // The window is hidden, not closed.
    EXPECT_FALSE(VideoWindowsOf(c()).frm_Remote2.Visible());
    EXPECT_TRUE(VideoWindowsOf(c()).frm_Remote2.Loaded());
    EXPECT_EQ(v().CameraPresent, 0);
    EXPECT_EQ(v().VideoServerOk, -1);
    EXPECT_FALSE(m().vcap1.Visible());
    EXPECT_TRUE(m().Tou[0].Visible());

    mark = Mark();
    Dispatch(Cmd(CmdHandStart));
    EXPECT_EQ(Calls(mark),
              (std::vector<std::string>{"camera prepare", "camera start", OwnLogin()}));
}

}  // namespace
}  // namespace peer_video
