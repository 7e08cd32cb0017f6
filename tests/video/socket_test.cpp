// The video transport against the scripted relay on the simulated clock: the log-in (host, port,
// name, version) and its failures, the channels' states as the relay reports them, frames both
// ways, the limits that keep a bad relay from stalling the program, and members called in any
// order.
#include <gtest/gtest.h>

#include "platform/net/resolver.h"
#include "video/vcapshow/frame.h"
#include "video_host.h"

namespace {

using namespace vcapshow;
using test::RelayConnection;
using test::VideoHost;
using test::World;

using Requests = std::vector<std::pair<int16_t, int16_t>>;

TEST(VideoLogin, TheRelayHearsVersionAndNameAndTheAnswerIsAnEvent) {
    World w;
    VideoHost h(w);
    h.Call([&] { h.socket.Login("player1"); });
    EXPECT_TRUE(h.loginStates.empty());
    ASSERT_TRUE(w.RunUntil([&] { return !h.loginStates.empty(); }));
    EXPECT_EQ(h.loginStates, std::vector<int16_t>{2});
    RelayConnection& relay = w.Relay().Last();
    ASSERT_EQ(relay.Received(MessageType::Login).size(), 1u);
    EXPECT_EQ(relay.Received()[0], LoginMessage("player1", kProtocolVersion));
    // The call is traced with the host and channel count the program set up and the port the
    // log-in goes to: the program's setting (here the world's relay) takes the 8888's place.
    EXPECT_EQ(h.app.TraceLines().back(),
              "video login 127.0.0.1:" + std::to_string(w.Relay().Port()) + " peers=3 player1");
    // Logging in again under the same name answers again on the same connection.
    h.Call([&] { h.socket.Login("player1"); });
    ASSERT_TRUE(w.RunUntil([&] { return h.loginStates.size() == 2; }));
    EXPECT_EQ(h.loginStates[1], 2);
    EXPECT_EQ(w.Relay().ConnectionCount(), 1u);
    // Another name is another log-in.
    h.Call([&] { h.socket.Login("player2"); });
    ASSERT_TRUE(w.RunUntil([&] { return h.loginStates.size() == 3; }));
    EXPECT_EQ(w.Relay().ConnectionCount(), 2u);
    EXPECT_TRUE(w.RunUntil([&] { return relay.Closed(); }));
}

TEST(VideoLogin, AHostNameIsLookedUpWithoutWaiting) {
    World w;
    VideoHost h(w);
    auto table = std::make_unique<plat::TableResolver>(w.Loop(), &h.app);
    table->Add("video.test", "127.0.0.1");
    table->Silence("slow.test");
    plat::TableResolver& resolver = *table;
    h.app.SetResolver(std::move(table));
    h.socket.ServerHost = "video.test";
    ASSERT_TRUE(h.LogIn("player1"));
    EXPECT_EQ(resolver.LookupsOf("video.test"), 1);
    // A name that is not answered holds nothing up, and the log-in fails after ten seconds.
    h.socket.ServerHost = "slow.test";
    h.Call([&] { h.socket.Login("player1"); });
    w.Advance(9000);
    EXPECT_EQ(h.loginStates, std::vector<int16_t>{2});
    w.Advance(1100);
    EXPECT_EQ(h.loginStates, (std::vector<int16_t>{2, 0}));
}

TEST(VideoLogin, EveryFailureAnswers0) {
    struct Case {
        const char* why;
        std::function<void(VideoHost&, World&)> act;
        plat::Millis wait;
    };
    const Case cases[] = {
        {"an empty name", [](VideoHost& h, World&) { h.socket.Login(""); }, 100},
        {"a name of 65 bytes", [](VideoHost& h, World&) { h.socket.Login(std::string(65, 'a')); },
         100},
        {"no host",
         [](VideoHost& h, World&) {
             h.socket.ServerHost = "";
             h.socket.Login("p");
         },
         100},
        {"a refusal",
         [](VideoHost& h, World& w) {
             w.Relay().answerLogin = false;
             h.socket.Login("p");
             w.RunUntil([&] {
                 return w.Relay().ConnectionCount() == 1 && !w.Relay().Last().Received().empty();
             });
             w.Relay().Last().Send(LoginReplyMessage(kRefused, RefusalReason::NameInUse));
         },
         100},
        {"no answer in ten seconds",
         [](VideoHost& h, World& w) {
             w.Relay().answerLogin = false;
             h.socket.Login("p");
         },
         10100},
        {"nobody listening",
         [](VideoHost& h, World& w) {
             w.Relay().StopListening();
             h.socket.Login("p");
         },
         200},
        {"an unknown host",
         [](VideoHost& h, World& w) {
             h.app.SetResolver(std::make_unique<plat::TableResolver>(w.Loop(), &h.app));
             h.socket.ServerHost = "nowhere.test";
             h.socket.Login("p");
         },
         200},
    };
    for (const Case& k : cases) {
        World w;
        VideoHost h(w);
        k.act(h, w);
        w.Advance(k.wait);
        EXPECT_EQ(h.loginStates, std::vector<int16_t>{0}) << k.why;
        EXPECT_FALSE(h.socket.LoggedIn()) << k.why;
    }
}

// A program told that there is no relay (its video port set to 0) fails each log-in at once and
// connects to no relay, the one at the port the program sets included.
TEST(VideoLogin, WithoutARelayEachLogInFailsAtOnceAndConnectsNowhere) {
    World w;
    VideoHost h(w, "none", 0);
    h.socket.ServerPort = w.Relay().Port();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        h.Call([&] { h.socket.Login("p"); });
        h.Settle();
        EXPECT_EQ(h.loginStates, std::vector<int16_t>(static_cast<size_t>(attempt), 0));
    }
    w.Advance(11000);
    EXPECT_EQ(h.loginStates.size(), 2u);
    EXPECT_EQ(w.Relay().ConnectionCount(), 0u);
    EXPECT_FALSE(h.socket.LoggedIn());
}

TEST(VideoLogin, ALostOrBrokenConnectionAnswers0AndTheChannelsWaitAgain) {
    struct Case {
        const char* why;
        std::function<void(RelayConnection&)> act;
        plat::Millis wait;
    };
    std::vector<uint8_t> huge = {0x00, 0x10, 0x00, 0x01, 8};  // over 1 MiB announced
    const Case cases[] = {
        {"the relay closes", [](RelayConnection& r) { r.Close(); }, 100},
        {"a message over 1 MiB", [&](RelayConnection& r) { r.SendBytes(huge); }, 100},
        {"a message that does not parse",
         [](RelayConnection& r) {
             r.SendBytes({0, 0, 0, 1, 77});
         },
         100},
        {"a relay silent for thirty seconds", [](RelayConnection&) {}, 41000},
    };
    for (const Case& k : cases) {
        World w;
        VideoHost h(w);
        if (k.wait > 30000) w.Relay().deaf = true;
        ASSERT_TRUE(h.LogIn("p")) << k.why;
        h.socket.ConnectPeer(1, "alice");
        if (!w.Relay().deaf) {
            ASSERT_TRUE(w.RunUntil([&] { return w.Relay().Last().Received().size() == 2; }));
        }
        w.Relay().Last().Tell("alice", kStateLinked);
        ASSERT_TRUE(w.RunUntil([&] { return h.socket.PeerState(1) == 15; })) << k.why;
        k.act(w.Relay().Last());
        w.Advance(k.wait);
        EXPECT_EQ(h.loginStates, (std::vector<int16_t>{2, 0})) << k.why;
        EXPECT_EQ(h.socket.PeerState(1), kStateWaiting) << k.why;
        EXPECT_EQ(h.socket.UserID(1), "alice") << k.why;
        EXPECT_EQ(h.requests, (Requests{{1, 5}, {1, 15}, {1, 5}})) << k.why;
    }
}

TEST(VideoLogin, QuietConnectionsArePingedEveryTenSeconds) {
    World w;
    VideoHost h(w);
    ASSERT_TRUE(h.LogIn("p"));
    w.Advance(35000);
    EXPECT_EQ(w.Relay().Last().Received(MessageType::Ping).size(), 3u);
    EXPECT_TRUE(h.socket.LoggedIn());
}

TEST(VideoChannels, StatesFollowTheBindingsAndEachChangeIsAnEvent) {
    World w;
    VideoHost h(w);
    // Bound while logged out: the channel waits, and the binding goes at the log-in.
    h.Call([&] { h.socket.ConnectPeer(1, "alice"); });
    EXPECT_EQ(h.socket.UserID(1), "alice");
    EXPECT_EQ(h.socket.PeerState(1), 5);
    ASSERT_TRUE(h.LogIn("p"));
    RelayConnection& relay = w.Relay().Last();
    ASSERT_TRUE(w.RunUntil([&] { return relay.Received(MessageType::Bind).size() == 1; }));
    EXPECT_EQ(relay.Received(MessageType::Bind)[0].name, "alice");
    for (int16_t s : {kStateLinked, kStateBehind, kStateLinked, kStateWaiting}) {
        relay.Tell("alice", s);
        ASSERT_TRUE(w.RunUntil([&] { return h.socket.PeerState(1) == s; }));
    }
    // The same state twice is no change; a name on no channel changes nothing.
    relay.Tell("alice", kStateWaiting);
    relay.Tell("carol", kStateLinked);
    h.Call([&] { h.socket.ConnectPeer(2, "bob"); });
    ASSERT_TRUE(w.RunUntil([&] { return relay.Received(MessageType::Bind).size() == 2; }));
    relay.Tell("bob", kStateLinked);
    ASSERT_TRUE(w.RunUntil([&] { return h.socket.PeerState(2) == 15; }));
    // Dropping unbinds at the relay and frees the channel at once.
    h.Call([&] { h.socket.DropPeer(1); });
    EXPECT_EQ(h.socket.UserID(1), "");
    EXPECT_EQ(h.socket.PeerState(1), 0);
    ASSERT_TRUE(w.RunUntil([&] { return relay.Received(MessageType::Unbind).size() == 1; }));
    // Binding another user on a channel unbinds the one before.
    h.Call([&] { h.socket.ConnectPeer(2, "carol"); });
    ASSERT_TRUE(w.RunUntil([&] { return relay.Received(MessageType::Unbind).size() == 2; }));
    EXPECT_EQ(relay.Received(MessageType::Unbind)[1].name, "bob");
    // The log-out frees every channel.
    h.Call([&] { h.socket.Logout(); });
    EXPECT_EQ(h.socket.UserID(2), "");
    w.Advance(100);
    EXPECT_EQ(h.requests, (Requests{{1, 5},
                                    {1, 15},
                                    {1, 12},
                                    {1, 15},
                                    {1, 5},
                                    {2, 5},
                                    {2, 15},
                                    {1, 0},
                                    {2, 0},
                                    {2, 5},
                                    {2, 0}}));
    EXPECT_TRUE(relay.Closed());
    EXPECT_EQ(relay.Received().back().type, MessageType::Logout);
}

TEST(VideoChannels, AChannelOutsideTheCountReadsFreeAndItsCallsDoNothing) {
    World w;
    VideoHost h(w);
    ASSERT_TRUE(h.LogIn("p"));
    h.socket.UserCount = 2;
    size_t traced = h.app.TraceLines().size();
    for (int16_t c : {int16_t{-1}, int16_t{0}, int16_t{3}, int16_t{4}, int16_t{32767}}) {
        h.socket.ConnectPeer(c, "alice");
        h.socket.SendFrame(c, std::vector<uint8_t>(10, 1));
        h.socket.SendHeader(c, std::vector<uint8_t>(40, 1));
        h.socket.SendSetting(c, 2);
        h.socket.DropPeer(c);
        EXPECT_EQ(h.socket.UserID(c), "") << c;
        EXPECT_EQ(h.socket.PeerState(c), 0) << c;
    }
    w.Advance(100);
    EXPECT_EQ(h.app.TraceLines().size(), traced);
    EXPECT_TRUE(h.requests.empty());
    EXPECT_EQ(w.Relay().Last().Received().size(), 1u);  // the log-in alone
    // More than three channels are never carried.
    h.socket.UserCount = 10;
    h.socket.ConnectPeer(4, "alice");
    EXPECT_EQ(h.socket.UserID(4), "");
}

TEST(VideoChannels, MembersInAnyOrderAndTwiceAreHarmless) {
    World w;
    VideoHost h(w);
    h.socket.Logout();
    h.socket.Logout();
    h.socket.DropPeer(1);
    h.socket.SendFrame(1, std::vector<uint8_t>(10, 1));
    h.socket.ConnectPeer(1, "alice");
    h.socket.ConnectPeer(1, "alice");
    h.socket.ConnectPeer(2, "");
    EXPECT_EQ(h.socket.UserID(2), "");
    ASSERT_TRUE(h.LogIn("p"));
    h.socket.Login("p");
    ASSERT_TRUE(w.RunUntil([&] { return w.Relay().Last().Received().size() == 2; }));
    EXPECT_EQ(w.Relay().Last().Received(MessageType::Bind).size(), 1u);
    h.socket.DropPeer(1);
    h.socket.DropPeer(1);
    w.Advance(100);
    EXPECT_EQ(w.Relay().Last().Received(MessageType::Unbind).size(), 1u);
    EXPECT_EQ(h.requests, (Requests{{1, 5}, {1, 0}}));
    // A control on no window keeps its channels but makes no calls.
    vcapshow::P2PSocket loose;
    loose.UserCount = 3;
    loose.Login("p");
    loose.ConnectPeer(1, "alice");
    EXPECT_EQ(loose.PeerState(1), 5);
    loose.Logout();
    EXPECT_EQ(loose.PeerState(1), 0);
}

// Logged in with channel 1 bound to alice at the given state.
void Linked(VideoHost& h, World& w, int16_t state) {
    ASSERT_TRUE(h.LogIn("p"));
    h.socket.ConnectPeer(1, "alice");
    ASSERT_TRUE(w.RunUntil([&] { return w.Relay().Last().Received().size() == 2; }));
    w.Relay().Last().Tell("alice", state);
    ASSERT_TRUE(w.RunUntil([&] { return h.socket.PeerState(1) == state; }));
}

TEST(VideoFrames, FramesGoOnlyToLinkedChannels) {
    World w;
    VideoHost h(w);
    Linked(h, w, kStateWaiting);
    std::vector<uint8_t> frame = BlankFrame();
    h.socket.SendFrame(1, frame);
    h.socket.SendHeader(1, FrameInfoHeader());
    h.socket.SendSetting(1, 2);
    w.Advance(100);
    RelayConnection& relay = w.Relay().Last();
    EXPECT_EQ(relay.Received().size(), 2u);  // the log-in and the binding
    relay.Tell("alice", kStateBehind);
    ASSERT_TRUE(w.RunUntil([&] { return h.socket.PeerState(1) == 12; }));
    h.socket.SendHeader(1, FrameInfoHeader());
    h.socket.SendSetting(1, 2);
    h.socket.SendFrame(1, frame);
    h.socket.SendFrame(1, {});
    ASSERT_TRUE(w.RunUntil([&] { return relay.Received().size() == 5; }));
    EXPECT_EQ(relay.Received()[2], HeaderMessage("alice", FrameInfoHeader()));
    EXPECT_EQ(relay.Received()[3], SettingMessage("alice", 2));
    EXPECT_EQ(relay.Received()[4], FrameMessage("alice", frame));
}

TEST(VideoFrames, ReceivedFramesAreEventsOfTheirUsersChannel) {
    World w;
    VideoHost h(w);
    Linked(h, w, kStateLinked);
    h.socket.ConnectPeer(2, "bob");
    RelayConnection& relay = w.Relay().Last();
    relay.Send(FrameMessage("alice", {1, 2, 3}));
    relay.Send(FrameMessage("bob", {4}));    // bob waits: not taken
    relay.Send(FrameMessage("carol", {5}));  // on no channel
    ASSERT_TRUE(w.RunUntil([&] { return !h.peerFrames.empty(); }));
    w.Advance(100);
    ASSERT_EQ(h.peerFrames.size(), 1u);
    EXPECT_EQ(h.peerFrames[0].first, 1);
    EXPECT_EQ(h.peerFrames[0].second, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(VideoFrames, AFloodKeepsOnlyTheNewestUndeliveredFrames) {
    World w;
    VideoHost h(w);
    Linked(h, w, kStateLinked);
    std::vector<uint8_t> burst;
    for (uint8_t i = 0; i < 10; ++i)
        AppendMessage(burst, FrameMessage("alice", {i}));
    w.Relay().Last().SendBytes(burst);
    w.Advance(100);
    ASSERT_EQ(h.peerFrames.size(), P2PSocket::kUndelivered);
    for (size_t i = 0; i < h.peerFrames.size(); ++i)
        EXPECT_EQ(h.peerFrames[i].second[0], 10 - P2PSocket::kUndelivered + i);
    EXPECT_EQ(h.socket.Stats().framesUndelivered, 10 - P2PSocket::kUndelivered);
    // Frames waiting for a channel that is dropped are not delivered: the first frame's
    // handler drops the channel, and the three behind it never come.
    h.peerFrames.clear();
    h.socket.OnPeerFrame = [&](int16_t c, std::vector<uint8_t>& f) {
        h.peerFrames.emplace_back(c, f);
        h.socket.DropPeer(1);
    };
    w.Relay().Last().SendBytes(burst);
    w.Advance(100);
    EXPECT_EQ(h.peerFrames.size(), 1u);
}

TEST(VideoFrames, ARelayThatDoesNotReadCostsOldFramesAndPutsTheChannelAt12) {
    World w;
    w.Relay().deaf = true;
    VideoHost h(w);
    ASSERT_TRUE(h.LogIn("p"));
    h.socket.ConnectPeer(1, "alice");
    w.Relay().Last().Tell("alice", kStateLinked);
    ASSERT_TRUE(w.RunUntil([&] { return h.socket.PeerState(1) == 15; }));
    std::vector<uint8_t> frame = BlankFrame();
    for (int i = 0; i < 600 && h.socket.PeerState(1) == 15; ++i) {
        h.socket.SendFrame(1, frame);
        w.Advance(5);
    }
    EXPECT_EQ(h.socket.PeerState(1), 12);
    uint64_t sent = h.socket.Stats().framesSent;
    for (int i = 0; i < 50; ++i) {
        h.socket.SendFrame(1, frame);
        w.Advance(5);
    }
    // Nothing more went to the socket; the backlog kept its few and dropped the rest.
    EXPECT_EQ(h.socket.Stats().framesSent, sent);
    EXPECT_GE(h.socket.Stats().framesDropped, 50u);
    EXPECT_EQ(h.requests.back(), (std::pair<int16_t, int16_t>{1, 12}));
}

}  // namespace
