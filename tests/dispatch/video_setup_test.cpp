// The peer video kept in step with the player information, checked on the video controls:
// the video log-in and the own camera, a changed player tearing the video down once,
// the peer asked for a newly seated player, and the remote panels reset with the seats; a
// watching client's camera as a player's, but no log-in.
#include <gtest/gtest.h>

#include <algorithm>

#include "connection/roster_state.h"
#include "props/state.h"
#include "support/recording_plugin.h"
#include "support/scripted_relay.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "video/controls.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/message_lines.h"
#include "window/state.h"

namespace {

using test::Player;
using test::PlayerInfo;
using test::TableClient;
using test::TableTest;

const Player kMe{.account = "player1", .nickName = "我", .figure = "m1", .sex = 1, .coins = 100};
const Player kAlice{
    .account = "alice", .nickName = "爱丽丝", .figure = "w1", .sex = 0, .coins = 100};

class VideoSetup : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        test::SetVideoOn(c(), true);
        m().P2PSocket1.UserCount = 3;
    }
    // The video calls traced since the mark.
    std::vector<std::string> VideoCalls(size_t from) {
        std::vector<std::string> out;
        const auto& lines = tc->app->TraceLines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].rfind("video", 0) == 0 || lines[i].rfind("camera", 0) == 0) {
                out.push_back(lines[i]);
            }
        }
        return out;
    }
    size_t Mark() { return tc->app->TraceLines().size(); }
    // The trace of the own log-in to the relay: the game's host and the port the log-in goes
    // to, the world's scripted relay in place of the 8888 the client sets.
    std::string OwnLogin() {
        return "video login 127.0.0.1:" + std::to_string(world.Relay().Port()) + " peers=3 player1";
    }
};

TEST_F(VideoSetup, TheOwnInformationLogsInAndStartsTheCameraOverTheOwnHead) {
    m().vcap1.SetCamera("pattern");
    size_t mark = Mark();
    Dispatch(PlayerInfo(15, kMe));
    EXPECT_EQ(VideoCalls(mark),
              (std::vector<std::string>{OwnLogin(), "camera prepare", "camera start"}));
    const VCapControl& camera = m().vcap1;
    const plat::Image& head = m().Tou[0];
    EXPECT_EQ(VideoOf(c()).CameraPresent, -1);
    EXPECT_TRUE(camera.Visible());
    EXPECT_TRUE(m().PicLocal[0].Visible());
    EXPECT_FLOAT_EQ(camera.Left(), head.Left());
    EXPECT_FLOAT_EQ(camera.Top(), head.Top());
    EXPECT_FLOAT_EQ(camera.Width(), head.Width());
    EXPECT_FLOAT_EQ(camera.Height(), head.Height() - 7 * c().win.ScreenScaleX);
    EXPECT_FLOAT_EQ(m().Proponeself.Left(), camera.Left() - 10);
    EXPECT_FLOAT_EQ(m().Proponeself.Top(), camera.Top() - 10);
    EXPECT_FLOAT_EQ(m().Proponeself.Width(), camera.Width() + 15);
    EXPECT_FLOAT_EQ(m().Proponeself.Height(), camera.Height() + 35);
    EXPECT_TRUE(camera.CaptureOptionB && camera.CaptureOptionC && !camera.CaptureOptionA);
    EXPECT_EQ(camera.CaptureSetting, 2);
    // A later own message logs in again but leaves the running camera alone.
    mark = Mark();
    Dispatch(PlayerInfo(15, kMe));
    EXPECT_EQ(VideoCalls(mark), std::vector<std::string>{OwnLogin()});
}

TEST_F(VideoSetup, WithoutACameraTheSystemLinesSayIt) {
    m().Sysmsg[0].Clear();
    m().Sysmsg[0].AddItem("first");
    m().Sysmsg[1].Clear();
    m().Sysmsg[1].AddItem("second");
    Dispatch(PlayerInfo(15, kMe));
    EXPECT_EQ(VideoOf(c()).CameraPresent, 0);
    EXPECT_FALSE(m().vcap1.Visible());
    EXPECT_EQ(m().Sysmsg[0].List(0), "second");
    EXPECT_EQ(m().Sysmsg[1].List(0), kNoCamera);
    // The next own information tries again.
    long starts = tc->TraceCount("camera start");
    Dispatch(PlayerInfo(15, kMe));
    EXPECT_EQ(tc->TraceCount("camera start"), starts + 1);
}

TEST_F(VideoSetup, NoVideoCallsWhileVideoIsOff) {
    test::SetVideoOn(c(), false);
    VideoOf(c()).VideoServerOk = -1;
    test::SetPreviousTable(c(), {"old", "", ""});
    size_t mark = Mark();
    Dispatch(PlayerInfo(15, kMe));
    Dispatch(PlayerInfo(0, kAlice));
    EXPECT_TRUE(VideoCalls(mark).empty());
    // A changed player is counted all the same.
    EXPECT_EQ(c().roster.ChangedSeatCount, 1);
}

TEST_F(VideoSetup, TheFirstChangedPlayerTearsTheVideoDownOnce) {
    const RosterState& d = c().roster;
    test::SetPreviousTable(c(), {"old1", "old2", "carol"});
    m().P2PSocket1.ConnectPeer(2, "old1");
    m().vshow1[1].SetVisible(true);
    m().Tou[1].SetVisible(false);
    VideoOf(c()).PeerSendCounter[0] = 9;
    VideoOf(c()).LastVideoFrame[1] = {1, 2, 3};
    size_t mark = Mark();
    Dispatch(PlayerInfo(0, kAlice));  // side 1, where old1 sat
    EXPECT_EQ(d.ChangedSeatCount, 1);
    EXPECT_EQ(VideoCalls(mark), (std::vector<std::string>{"video drop peer 2", "video logout"}));
    EXPECT_FALSE(m().vshow1[1].Visible());
    EXPECT_TRUE(m().Tou[1].Visible());
    EXPECT_EQ(VideoOf(c()).PeerSendCounter[0], 0);
    EXPECT_TRUE(VideoOf(c()).LastVideoFrame[1].empty());
    // Another changed player only counts; the player who sat there before changes nothing.
    mark = Mark();
    Player bob = kAlice;
    bob.account = "bob";
    Dispatch(PlayerInfo(0, bob));  // side 2, where old2 sat
    Player carol = kAlice;
    carol.account = "carol";
    Dispatch(PlayerInfo(0, carol));  // side 3, carol again
    EXPECT_EQ(d.ChangedSeatCount, 2);
    EXPECT_TRUE(VideoCalls(mark).empty());
}

// A watching client shows another player's seat as its own: whatever seat the watched table's
// information names, and a new dealer after the seats changed, log it in nowhere. The own
// information starts its camera, as it does a player's, over the watched seat's head.
TEST_F(VideoSetup, AWatchingClientLogsInNowhere) {
    test::SetSpectating(c());
    m().vcap1.SetCamera("pattern");
    const size_t mark = Mark();
    Player bob = kAlice;
    bob.account = "bob";
    Player carol = kAlice;
    carol.account = "carol";
    Dispatch(PlayerInfo(1, kAlice));
    Dispatch(PlayerInfo(2, bob));
    Dispatch(PlayerInfo(4, carol));
    Dispatch(PlayerInfo(15, kMe));  // the fourth names the own information
    test::SetChangedSeatCount(c(), 1);
    constexpr int16_t kNextDealer = 2;
    Dispatch(test::Cmd(CmdContinue).Seat(1).Values({0, 0, 0, kNextDealer}));
    EXPECT_EQ(c().roster.ChangedSeatCount, 0);
    EXPECT_EQ(VideoCalls(mark), (std::vector<std::string>{"camera prepare", "camera start"}));
    EXPECT_EQ(VideoOf(c()).CameraPresent, -1);
    EXPECT_FALSE(m().P2PSocket1.LoggedIn());
    EXPECT_FALSE(Ended());
}

TEST(VideoPeers, ANewlySeatedPlayerGetsAPeer) {
    struct Peer {
        const char* user;
        int16_t state;
    };
    struct Case {
        const char* why;
        std::array<Peer, 3> peers;
        int16_t serverOk;
        int16_t peerCount;
        const char* call;  // nullptr: no connection asked for
    };
    const Case cases[] = {
        {"all peers free: the first free one",
         {{{"", 0}, {"", 0}, {"", 0}}},
         -1,
         3,
         "video connect peer 1 alice"},
        {"the player connecting as peer 3 keeps it",
         {{{"", 0}, {"", 0}, {"alice", 5}}},
         -1,
         3,
         "video connect peer 3 alice"},
        {"the side's own peer when the others are busy",
         {{{"x", 12}, {"y", 12}, {"z", 12}}},
         -1,
         3,
         nullptr},
        {"a free peer among busy ones",
         {{{"x", 12}, {"", 0}, {"z", 12}}},
         -1,
         3,
         "video connect peer 2 alice"},
        {"already connected as peer 3", {{{"", 0}, {"", 0}, {"alice", 15}}}, -1, 3, nullptr},
        {"the only free peer is beyond the number",
         {{{"x", 12}, {"y", 12}, {"", 0}}},
         -1,
         2,
         nullptr},
        {"not logged in to the video server", {{{"", 0}, {"", 0}, {"", 0}}}, 0, 3, nullptr},
    };
    for (const Case& k : cases) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        Client& c = t.c();
        test::SetVideoOn(c, true);
        c.main.P2PSocket1.UserCount = k.peerCount;
        std::vector<test::PeerSetup> peers;
        for (const Peer& p : k.peers)
            peers.push_back({p.user, p.state});
        ASSERT_TRUE(test::LinkVideoPeers(t.world, c.main.P2PSocket1, "player1", peers)) << k.why;
        VideoOf(c).VideoServerOk = k.serverOk;
        const auto& lines = t.tc->app->TraceLines();
        size_t mark = lines.size();
        t.Dispatch(PlayerInfo(0, kAlice));
        auto connects = std::count_if(lines.begin() + mark, lines.end(), [](const std::string& l) {
            return l.rfind("video connect", 0) == 0;
        });
        EXPECT_EQ(connects, k.call ? 1 : 0) << k.why;
        if (k.call) {
            EXPECT_TRUE(t.tc->TraceHas(k.call)) << k.why;
        }
    }
}

TEST_F(VideoSetup, ASeatBitMessageResetsTheThreeRemotePanels) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    PropsOf(c()).Prop_swicth = 1;
    test::SetOwnSeat(c(), 4);
    for (int side = 1; side <= 3; ++side) {
        VideoOf(c()).PanelBlocked[side - 1] = -1;
        VideoOf(c()).PeerPanelShown[side - 1] = -1;
        m().ImgKuang[side].SetVisible(true);
        m().PicLocal[side].SetVisible(true);
    }
    Dispatch(PlayerInfo(4, kMe));
    std::vector<std::string> told(plugin.calls.begin(), plugin.calls.begin() + 3);
    EXPECT_EQ(told, (std::vector<std::string>{"rec_state 2 -1 1", "rec_state 2 -1 2",
                                              "rec_state 2 -1 3"}));
    for (int side = 1; side <= 3; ++side) {
        EXPECT_EQ(VideoOf(c()).PanelBlocked[side - 1], 0);
        EXPECT_EQ(VideoOf(c()).PeerPanelShown[side - 1], 0);
        EXPECT_FALSE(m().ImgKuang[side].Visible());
        EXPECT_FALSE(m().PicLocal[side].Visible());
    }
}

}  // namespace
