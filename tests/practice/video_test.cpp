// The practice server's video: the relay beside the game (its port, off, or busy without
// costing the game), and the bots, who bind the player back at once and send their tinted,
// named patterns by the client's own rule.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../video/video_host.h"
#include "client/client.h"
#include "options.h"
#include "restore/state.h"
#include "server_fixture.h"
#include "support/raw_listener.h"
#include "table/state.h"
#include "table_video.h"
#include "video/vcapshow/frame.h"
#include "window/main_form.h"

namespace practice_test {
namespace {

using practice::ServerOptions;

TEST(PracticeVideo, TheVideoOptionsAreReadOrRefused) {
    ServerOptions o;
    EXPECT_FALSE(practice::ParseOptions({}, o));
    EXPECT_EQ(o.videoPort, 8888);
    EXPECT_TRUE(o.video);
    EXPECT_FALSE(practice::ParseOptions({"--video-port", "0", "--no-video"}, o));
    EXPECT_EQ(o.videoPort, 0);
    EXPECT_FALSE(o.video);
    EXPECT_TRUE(practice::ParseOptions({"--video-port", "65536"}, o));
    EXPECT_TRUE(practice::ParseOptions({"--video-port"}, o));
}

TEST(PracticeVideo, TheRelayListensBesideTheGameAndABusyPortCostsOnlyTheVideo) {
    ServerWorld w(Fast());
    ASSERT_TRUE(w.listening);
    ASSERT_NE(w.server->Video(), nullptr);
    EXPECT_TRUE(w.Logged("video listening " + std::to_string(w.server->Video()->Port())));

    ServerOptions busy = Fast();
    busy.videoPort = w.server->Video()->Port();
    ServerWorld second(busy);
    EXPECT_TRUE(second.listening);
    EXPECT_EQ(second.server->Video(), nullptr);
    EXPECT_TRUE(
        second.Logged("video error: cannot listen on 127.0.0.1:" + std::to_string(busy.videoPort)));
    Peer peer(second, "alice");
    peer.LogIn();
    EXPECT_TRUE(second.RunUntil([&] { return peer.CountOf(CmdHandStart) > 0; }));

    ServerOptions off = Fast();
    off.video = false;
    ServerWorld third(off);
    EXPECT_EQ(third.server->Video(), nullptr);
    EXPECT_EQ(third.Count("video"), 0);
}

TEST(PracticeVideo, TheBotsBindBackAtOnceAndSendTheirOwnPatterns) {
    ServerWorld w(Fast());
    Peer peer(w, "alice");
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return w.server->TableOf("alice") != nullptr; }));
    test::VideoHost h(w.world, "none", w.server->Video()->Port());
    ASSERT_TRUE(h.LogIn("alice"));
    for (int16_t k = 1; k <= 3; ++k)
        h.socket.ConnectPeer(k, "bot" + std::to_string(k));
    ASSERT_TRUE(w.RunUntil([&] {
        return h.socket.PeerState(1) == 15 && h.socket.PeerState(2) == 15 &&
               h.socket.PeerState(3) == 15;
    }));
    EXPECT_TRUE(w.Logged("video bind bot1 -> alice"));
    h.peerFrames.clear();
    w.Run(2000);
    // Fifteen frames a second from each, each bot in its own tint.
    std::array<int, 4> counts{};
    std::array<uint32_t, 4> tint{};
    for (const auto& [channel, frame] : h.peerFrames) {
        ASSERT_EQ(frame.size(), vcapshow::kFrameBytes);
        ++counts[static_cast<size_t>(channel)];
        auto picture = plat::DecodeBmp(frame);
        ASSERT_TRUE(picture);
        tint[static_cast<size_t>(channel)] = picture->At(2, 2);
    }
    for (size_t k = 1; k <= 3; ++k)
        EXPECT_NEAR(counts[k], 30, 1) << "bot" << k;
    EXPECT_NE(tint[1], tint[2]);
    EXPECT_NE(tint[2], tint[3]);
    EXPECT_NE(tint[1], 0xFFFFFFFFu);
    // Another player does not see alice's bots.
    test::VideoHost other(w.world, "none", w.server->Video()->Port());
    ASSERT_TRUE(other.LogIn("bob"));
    other.socket.ConnectPeer(1, "bot1");
    w.Run(500);
    EXPECT_EQ(other.socket.PeerState(1), vcapshow::kStateWaiting);
    // The table's end takes its bots off the relay: alice's channels wait again.
    w.server->TableOf("alice")->Close("test");
    ASSERT_TRUE(w.RunUntil([&] { return h.socket.PeerState(1) == vcapshow::kStateWaiting; }));
}

TEST(PracticeVideo, ABotBehindAPlayerWhoDoesNotReadSendsThreeFramesThenOneIn21) {
    ServerWorld w(Fast());
    Peer peer(w, "alice");
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return w.server->TableOf("alice") != nullptr; }));
    const practice::BotCamera& bot = w.server->TableOf("alice")->Video()->Bot(0);
    int deaf = test::ConnectToLoopback(w.server->Video()->Port());
    ASSERT_GE(deaf, 0);
    std::vector<uint8_t> hello = vcapshow::EncodeMessage(vcapshow::LoginMessage("alice"));
    vcapshow::AppendMessage(hello, vcapshow::NameMessage(vcapshow::MessageType::Bind, "bot1"));
    ASSERT_EQ(::send(deaf, hello.data(), hello.size(), 0), static_cast<ssize_t>(hello.size()));
    ASSERT_TRUE(w.RunUntil([&] { return bot.State() == 15; }));
    ASSERT_TRUE(w.RunUntil([&] { return bot.State() == 12; }));
    // The change came with a frame; the next 66 frames send frames 1, 2, 3, 24, 45 and 66.
    uint64_t sent = bot.FramesSent();
    w.Run(66 * 1000 / 15 + 10);
    EXPECT_EQ(bot.State(), 12);
    EXPECT_EQ(bot.FramesSent() - sent, 6u);
    ::close(deaf);
}

// The real client with the pattern camera at a practice table, both on the simulated clock:
// after the first discard its own picture and the three bots' panels show moving frames, each
// bot's in its own tint, and the frames keep flowing without piling up anywhere.
TEST(PracticeVideo, TheClientsOwnPanelAndTheBotsPanelsShowTheirMovingPatterns) {
    ServerWorld w(Fast());
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client =
        w.world.Start({.commandLine = test::CommandLine(w.server->Port(), "alice"),
                       .videoPort = w.server->Video()->Port()});
    MainForm& m = client->main;
    m.vcap1.SetCamera("pattern");
    ASSERT_TRUE(w.RunUntil(
        [&] { return m.vshow1[1].Visible() && m.vshow1[2].Visible() && m.vshow1[3].Visible(); },
        60000));
    EXPECT_TRUE(m.vcap1.Visible());
    EXPECT_TRUE(m.vcap1.Capturing());
    std::array<std::vector<uint8_t>, 4> first;
    first[0] = m.vcap1.NewestFrame();
    for (int k = 1; k <= 3; ++k)
        first[static_cast<size_t>(k)] = m.vshow1[k].Frame();
    w.Run(1000);
    std::array<uint32_t, 4> tint{};
    for (int k = 0; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const std::vector<uint8_t>& now = k == 0 ? m.vcap1.NewestFrame() : m.vshow1[k].Frame();
        ASSERT_EQ(now.size(), vcapshow::kFrameBytes);
        EXPECT_NE(now, first[static_cast<size_t>(k)]) << "the picture moves";
        auto picture = plat::DecodeBmp(now);
        ASSERT_TRUE(picture);
        tint[static_cast<size_t>(k)] = picture->At(2, 2);
        if (k > 0) {
            EXPECT_TRUE(m.PicLocal[k].Visible());
            EXPECT_TRUE(m.ImgKuang[k].Visible());
        }
    }
    EXPECT_NE(tint[1], tint[2]);
    EXPECT_NE(tint[2], tint[3]);
    // Ten seconds on, every bot's frames still arrive at full rate and none waited too long.
    const auto before = m.P2PSocket1.Stats();
    w.Run(10000);
    const auto after = m.P2PSocket1.Stats();
    EXPECT_NEAR(static_cast<double>(after.framesReceived - before.framesReceived), 3 * 150, 15);
    EXPECT_EQ(after.framesUndelivered, before.framesUndelivered);
    EXPECT_FALSE(client.Ended());
}

// A spectator's client with a camera, at a practice table with its relay: its camera does what a
// player's does, on its own screen only. Start-up opens it, and it stands at the bottom left, in
// the watched seat's panel; the hand's end closes it and the watched player's head comes back; the
// next hand opens it again over that head. Through it all the client logs in to the relay
// nowhere, binds nobody and sends no frame.
TEST(PracticeVideo, ASpectatorsCameraIsOnlyALocalPreview) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    const std::string line =
        "watcher$watch$127.0.0.1$" + std::to_string(w.server->Port()) + "$练习桌$2";
    test::TestClient& client =
        w.world.Start({.commandLine = line, .load = false, .videoPort = w.server->Video()->Port()});
    MainForm& m = client->main;
    m.vcap1.SetCamera("pattern");
    m.Load();
    EXPECT_TRUE(m.vcap1.Capturing());
    EXPECT_TRUE(m.vcap1.Visible());
    ASSERT_TRUE(w.RunUntil([&] { return client->restore.TableLive; }));
    EXPECT_EQ(client->table.custom[0].name, "bot2");
    EXPECT_TRUE(m.vcap1.Capturing());
    // The client's own hand end, however far behind the table it follows.
    ASSERT_TRUE(w.RunUntil([&] { return !m.vcap1.Capturing(); }));
    EXPECT_EQ(client->hand.HandPlaying, 0);
    EXPECT_FALSE(m.vcap1.Visible());
    EXPECT_TRUE(m.Tou[0].Visible());
    const int hands = client->hand.juNum;
    ASSERT_TRUE(w.RunUntil([&] { return m.vcap1.Capturing() && m.vcap1.Visible(); }));
    EXPECT_EQ(client->hand.juNum, hands + 1) << "the next hand's start";
    EXPECT_FLOAT_EQ(m.vcap1.Left(), m.Tou[0].Left());
    EXPECT_FLOAT_EQ(m.vcap1.Top(), m.Tou[0].Top());
    ASSERT_FALSE(client.Ended()) << client.app->EndReason();
    EXPECT_FALSE(m.P2PSocket1.LoggedIn());
    EXPECT_EQ(m.P2PSocket1.Stats().framesSent, 0u);
    EXPECT_EQ(w.Count("video login"), 0);
    EXPECT_EQ(w.Count("video bind"), 0);
}

}  // namespace
}  // namespace practice_test
