// The practice server's video: the relay beside the game (its port, off, or busy without
// costing the game), and the bots, who bind the player back at once and send their tinted,
// named patterns by the client's own rule.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../video/video_host.h"
#include "options.h"
#include "server_fixture.h"
#include "support/raw_listener.h"
#include "video/vcapshow/frame.h"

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

}  // namespace
}  // namespace practice_test
