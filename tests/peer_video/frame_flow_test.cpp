// The frames: the own camera's frames to each connected channel at its rate, the other players'
// frames into their seats' panels and open enlarged windows, and a ready channel sent the
// capture header, the setting and the own last frame. Frames that fit no seat, and failing
// handlers, drop the frame and nothing else.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/client.h"
#include "peer_video_fixture.h"
#include "support/staging.h"
#include "video/frame_flow.h"
#include "video/panel_commands.h"
#include "video/video_windows.h"

namespace peer_video {
namespace {

using FrameFlow = PeerVideoTest;

std::vector<uint8_t> Numbered(int n) {
    return {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 7};
}

// Which of the own frames 1..count reached a user.
std::vector<int> Numbers(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<int> out;
    for (const auto& f : frames)
        out.push_back(f.at(0) | (f.at(1) << 8));
    return out;
}

TEST_F(FrameFlow, OwnFramesGoToEachChannelAtItsRate) {
    // Carol's channel is told 9 by the relay: not connected, it waits below 10.
    Link(15, 12, 15);
    Relay().Tell("carol", 9);
    ASSERT_TRUE(world.RunUntil([&] { return m().P2PSocket1.PeerState(3) < 10; }));
    for (int n = 1; n <= 66; ++n)
        OnCameraFrame(c(), Numbered(n));
    Settle();
    std::vector<int> all(66);
    for (int n = 1; n <= 66; ++n)
        all[static_cast<size_t>(n - 1)] = n;
    EXPECT_EQ(Numbers(FramesFor("bob")), all);
    EXPECT_EQ(Numbers(FramesFor("alice")), (std::vector<int>{1, 2, 3, 24, 45, 66}));
    EXPECT_TRUE(FramesFor("carol").empty());
    EXPECT_EQ(v().LastVideoFrame[0], Numbered(66));

    // After a teardown the next connection again gets three frames at once.
    Dispatch(test::Cmd(CmdHandEnd));
    EXPECT_EQ(v().PeerSendCounter[1], 0);
    Link(12, 12, 12);
    const size_t before = FramesFor("alice").size();
    for (int n = 1; n <= 4; ++n)
        OnCameraFrame(c(), Numbered(100 + n));
    Settle();
    for (const std::string& user : kPeers) {
        SCOPED_TRACE(user);
        const auto frames = FramesFor(user);
        std::vector<int> tail;
        for (size_t i = user == "alice" ? before
                                        : frames.size() - std::min<size_t>(3, frames.size());
             i < frames.size(); ++i)
            tail.push_back(Numbers({frames[i]})[0]);
        EXPECT_EQ(tail, (std::vector<int>{101, 102, 103}));
    }
}

TEST_F(FrameFlow, ASeatsFirstFrameBringsItsPanelUpAndLaterOnesOnlyDraw) {
    Link(15, 15, 15);
    FrameFrom("alice", {1});
    MainForm& mm = m();
    EXPECT_TRUE(mm.vshow1[2].Visible());
    EXPECT_TRUE(mm.ImgKuang[2].Visible());
    EXPECT_TRUE(mm.PicLocal[2].Visible());
    EXPECT_EQ(v().PeerPanelShown[1], -1);
    EXPECT_EQ(mm.vshow1[2].Frame(), (std::vector<uint8_t>{1}));
    EXPECT_FALSE(mm.vshow1[1].Visible());
    // The panel repaint comes 30 ms later from the last frame.
    EXPECT_TRUE(VideoWindowsOf(c()).Timer_Vshow2.Enabled());
    world.Advance(40);
    EXPECT_FALSE(VideoWindowsOf(c()).Timer_Vshow2.Enabled());

    mm.ImgKuang[2].SetVisible(false);
    FrameFrom("alice", {2});
    EXPECT_EQ(mm.vshow1[2].Frame(), (std::vector<uint8_t>{2}));
    EXPECT_FALSE(mm.ImgKuang[2].Visible());
    EXPECT_EQ(v().LastVideoFrame[2], (std::vector<uint8_t>{2}));
}

TEST_F(FrameFlow, ABlockedOrUnconnectedSeatDrawsNothingButTheTopAndRightSeatsKeepTheirFrames) {
    Link(15, 15, 5);
    v().PanelBlocked[0] = -1;
    v().PanelBlocked[1] = -1;
    FrameFrom("bob", {1});
    FrameFrom("alice", {2});
    // The transport delivers nothing from a channel that waits; the handler draws nothing of it.
    OnPeerFrame(c(), 3, {3});
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(m().vshow1[k].Visible());
        EXPECT_FALSE(m().PicLocal[k].Visible());
        EXPECT_EQ(v().PeerPanelShown[k - 1], 0);
    }
    EXPECT_TRUE(v().LastVideoFrame[1].empty());
    EXPECT_EQ(v().LastVideoFrame[2], (std::vector<uint8_t>{2}));
    EXPECT_EQ(v().LastVideoFrame[3], (std::vector<uint8_t>{3}));
}

TEST_F(FrameFlow, AFrameOfNoSeatIsDropped) {
    Link(15, 15, 15);
    // The channel's user sits at no seat any more; a channel beyond the count; a free channel.
    test::NameSeat(c(), 2, "dave");
    FrameFrom("alice", {1});
    OnPeerFrame(c(), 4, {2});
    OnPeerFrame(c(), 0, {2});
    OnPeerFrame(c(), -1, {2});
    // An empty seat name matches no free channel.
    c().table.custom[3].name.clear();
    m().P2PSocket1.DropPeer(3);
    OnPeerFrame(c(), 3, {4});
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(m().vshow1[k].Visible()) << k;
        EXPECT_TRUE(v().LastVideoFrame[k].empty()) << k;
    }
}

TEST_F(FrameFlow, AReadyChannelGetsTheHeaderTheSettingAndTheOwnLastFrame) {
    m().vcap1.CaptureSetting = 2;
    v().LastVideoFrame[0] = {9, 9};
    Link(5, 5, 5);
    Relay().Tell("alice", 15);
    Relay().Tell("bob", 12);
    ASSERT_TRUE(world.RunUntil([&] { return m().P2PSocket1.PeerState(2) == 15; }));
    Settle();
    const auto headers = Relay().Received(vcapshow::MessageType::Header);
    const auto settings = Relay().Received(vcapshow::MessageType::Setting);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].name, "alice");
    EXPECT_EQ(headers[0].bytes, m().vcap1.CaptureHeader());
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].setting, 2);
    EXPECT_EQ(FramesFor("alice"), (std::vector<std::vector<uint8_t>>{{9, 9}}));
    EXPECT_TRUE(FramesFor("bob").empty());
}

TEST_F(FrameFlow, OpenEnlargedWindowsTakeEveryFrameDrawnOrCaptured) {
    Link(15, 15, 15);
    ToggleVideoWindow(c(), 0);
    ToggleVideoWindow(c(), 3);
    OnCameraFrame(c(), {5});
    FrameFrom("carol", {6});
    FrameFrom("bob", {7});
    VideoWindows& ws = VideoWindowsOf(c());
    EXPECT_EQ(ws.frm_Local.vshow1.Frame(), (std::vector<uint8_t>{5}));
    EXPECT_EQ(ws.frm_Remote3.vshow1.Frame(), (std::vector<uint8_t>{6}));
    // A closed window gets nothing.
    EXPECT_TRUE(ws.frm_Remote1.vshow1.Frame().empty());
}

TEST_F(FrameFlow, AFailingHandlerDropsItsFrameWithOneTraceLineAndTheTableRunsOn) {
    Link(15, 15, 15);
    // A panel that is not there makes the handler fail.
    m().vshow1.Unload(2);
    FrameFrom("alice", {1});
    const auto& lines = tc->app->TraceLines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.rfind("video peer frame dropped", 0) == 0; }),
              1);
    EXPECT_FALSE(Ended());
    FrameFrom("bob", {2});
    EXPECT_TRUE(m().vshow1[1].Visible());
}

}  // namespace
}  // namespace peer_video
