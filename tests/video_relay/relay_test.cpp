// The video relay on the simulated clock, with users that speak its messages directly: log-ins
// and refusals, forwarding only between users who bound each other, a receiver that does not
// read, users who vanish or fall silent; and two users of the video library talking through it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "../video/video_host.h"
#include "relay.h"
#include "support/raw_listener.h"
#include "support/world.h"
#include "video/vcapshow/frame.h"

namespace {

using namespace vcapshow;
using test::World;

// A user of the relay on the test's loop.
class User {
  public:
    User(World& w, int port, const std::string& name) : stream_(w.Loop(), this) {
        stream_.OnData = [this](size_t) {
            reader_.Feed(stream_.TakeReceived());
            while (auto m = reader_.Next())
                received_.push_back(*m);
        };
        stream_.OnPeerClosed = [this] {
            closed_ = true;
            stream_.Close();
        };
        stream_.OnError = [this](const std::string&) { closed_ = true; };
        stream_.Connect("127.0.0.1", port);
        if (!name.empty()) Send(LoginMessage(name));
    }
    void Send(const Message& m) { stream_.Send(EncodeMessage(m)); }
    void SendBytes(const std::vector<uint8_t>& bytes) { stream_.Send(bytes); }
    std::vector<Message> Of(MessageType type) const {
        std::vector<Message> out;
        for (const Message& m : received_)
            if (m.type == type) out.push_back(m);
        return out;
    }
    // The login answer: -1 before one came.
    int LoginState() const {
        auto r = Of(MessageType::LoginReply);
        return r.empty() ? -1 : r.back().state;
    }
    // The state last told for a bound name, 0 before any.
    int StateOf(const std::string& name) const {
        int s = 0;
        for (const Message& m : received_)
            if (m.type == MessageType::PeerState && m.name == name) s = m.state;
        return s;
    }
    bool Closed() const { return closed_; }
    void Close() { stream_.Close(); }

  private:
    plat::TcpStream stream_;
    MessageReader reader_;
    std::vector<Message> received_;
    bool closed_ = false;
};

class RelayTest : public ::testing::Test {
  protected:
    RelayTest() : relay(w.Loop(), [this](const std::string& l) { log.push_back(l); }) {
        EXPECT_TRUE(relay.Listen(0));
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool Run(const std::function<bool()>& until) { return w.RunUntil(until); }
    std::unique_ptr<User> LoggedIn(const std::string& name) {
        auto u = std::make_unique<User>(w, relay.Port(), name);
        EXPECT_TRUE(Run([&] { return u->LoginState() == kLoggedIn; })) << name;
        return u;
    }

    World w;
    std::vector<std::string> log;
    videorelay::VideoRelay relay;
};

TEST_F(RelayTest, ListensAndLogsItsPort) {
    EXPECT_EQ(log.front(), "video listening " + std::to_string(relay.Port()));
    // The same port a second time is not to be had.
    videorelay::VideoRelay second(w.Loop(), [](const std::string&) {});
    EXPECT_FALSE(second.Listen(relay.Port()));
}

TEST_F(RelayTest, ANameLoggedInIsRefusedASecondTimeUntilItLeaves) {
    auto alice = LoggedIn("alice");
    EXPECT_TRUE(Logged("video login alice"));
    User again(w, relay.Port(), "alice");
    ASSERT_TRUE(Run([&] { return again.Closed(); }));
    EXPECT_EQ(again.LoginState(), kRefused);
    EXPECT_EQ(again.Of(MessageType::LoginReply)[0].reason,
              static_cast<uint8_t>(RefusalReason::NameInUse));
    EXPECT_TRUE(Logged("video refused alice: name in use"));
    EXPECT_FALSE(alice->Closed());
    // Another version of the messages is refused too; anything but a log-in first is dropped.
    User old(w, relay.Port(), "");
    old.Send(LoginMessage("bob", 99));
    User rude(w, relay.Port(), "");
    rude.Send(NameMessage(MessageType::Bind, "alice"));
    ASSERT_TRUE(Run([&] { return old.Closed() && rude.Closed(); }));
    EXPECT_EQ(old.LoginState(), kRefused);
    EXPECT_TRUE(Logged("video refused bob: version 99"));
    // Once alice logs out the name is free again.
    alice->Send(PlainMessage(MessageType::Logout));
    ASSERT_TRUE(Run([&] { return !relay.LoggedIn("alice"); }));
    EXPECT_TRUE(Logged("video close alice: logged out"));
    LoggedIn("alice");
}

TEST_F(RelayTest, VideoGoesOnlyBetweenUsersWhoBoundEachOther) {
    auto alice = LoggedIn("alice");
    auto bob = LoggedIn("bob");
    auto carol = LoggedIn("carol");
    alice->Send(NameMessage(MessageType::Bind, "bob"));
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == kStateWaiting; }));
    EXPECT_TRUE(Logged("video bind alice -> bob"));
    // Bound one way only: nothing goes either way.
    alice->Send(FrameMessage("bob", {1}));
    bob->Send(FrameMessage("alice", {2}));
    w.Advance(100);
    EXPECT_TRUE(bob->Of(MessageType::Frame).empty());
    EXPECT_TRUE(alice->Of(MessageType::Frame).empty());
    // Bound both ways: both hear 15, and everything goes with the sender's name.
    bob->Send(NameMessage(MessageType::Bind, "alice"));
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == 15 && bob->StateOf("alice") == 15; }));
    alice->Send(HeaderMessage("bob", FrameInfoHeader()));
    alice->Send(SettingMessage("bob", 2));
    alice->Send(FrameMessage("bob", {3}));
    bob->Send(FrameMessage("alice", {4}));
    carol->Send(FrameMessage("alice", {5}));  // alice never bound carol
    ASSERT_TRUE(Run([&] { return bob->Of(MessageType::Frame).size() == 1; }));
    w.Advance(100);
    EXPECT_EQ(bob->Of(MessageType::Header)[0], HeaderMessage("alice", FrameInfoHeader()));
    EXPECT_EQ(bob->Of(MessageType::Setting)[0], SettingMessage("alice", 2));
    EXPECT_EQ(bob->Of(MessageType::Frame)[0], FrameMessage("alice", {3}));
    EXPECT_EQ(alice->Of(MessageType::Frame), std::vector<Message>{FrameMessage("bob", {4})});
    // Unbound again: bob hears 5 and nothing more goes.
    alice->Send(NameMessage(MessageType::Unbind, "bob"));
    ASSERT_TRUE(Run([&] { return bob->StateOf("alice") == kStateWaiting; }));
    EXPECT_TRUE(Logged("video unbind alice -> bob"));
    bob->Send(FrameMessage("alice", {6}));
    w.Advance(100);
    EXPECT_EQ(alice->Of(MessageType::Frame).size(), 1u);
}

TEST_F(RelayTest, AReceiverThatDoesNotReadKeepsAFewFramesAndTheSenderHears12Then15) {
    auto alice = LoggedIn("alice");
    int port = relay.Port();
    int deaf = test::ConnectToLoopback(port);
    ASSERT_GE(deaf, 0);
    std::vector<uint8_t> hello = EncodeMessage(LoginMessage("bob"));
    AppendMessage(hello, NameMessage(MessageType::Bind, "alice"));
    ASSERT_EQ(::send(deaf, hello.data(), hello.size(), 0), static_cast<ssize_t>(hello.size()));
    alice->Send(NameMessage(MessageType::Bind, "bob"));
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == 15; }));
    std::vector<uint8_t> frame = BlankFrame();
    for (int i = 0; i < 2000 && alice->StateOf("bob") == 15; ++i) {
        alice->Send(FrameMessage("bob", frame));
        w.Advance(5);
    }
    ASSERT_EQ(alice->StateOf("bob"), 12);
    for (int i = 0; i < 30; ++i) {
        alice->Send(FrameMessage("bob", frame));
        w.Advance(5);
    }
    EXPECT_LE(relay.FramesWaiting(), 3u);
    EXPECT_GE(relay.FramesDropped(), 30u);
    // bob reads at last: the queue drains and alice hears 15 again.
    std::vector<uint8_t> sink(1 << 16);
    bool caughtUp = Run([&] {
        while (::recv(deaf, sink.data(), sink.size(), MSG_DONTWAIT) > 0) {
        }
        return alice->StateOf("bob") == 15;
    });
    EXPECT_TRUE(caughtUp);
    ::close(deaf);
}

TEST_F(RelayTest, AUserWhoVanishesOrFallsSilentIsClosedAndTheOthersWaitAgain) {
    auto alice = LoggedIn("alice");
    auto bob = LoggedIn("bob");
    alice->Send(NameMessage(MessageType::Bind, "bob"));
    bob->Send(NameMessage(MessageType::Bind, "alice"));
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == 15; }));
    bob->Close();
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == kStateWaiting; }));
    EXPECT_TRUE(Logged("video close bob: closed by the user"));
    alice->Send(FrameMessage("bob", {1}));
    // bob again, who binds alice back: linked at once, as alice still binds bob.
    auto bob2 = LoggedIn("bob");
    bob2->Send(NameMessage(MessageType::Bind, "alice"));
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == 15 && bob2->StateOf("alice") == 15; }));
    // alice keeps pinging and stays; bob falls silent and is closed after thirty seconds.
    for (int s = 0; s < 29; ++s) {
        alice->Send(PlainMessage(MessageType::Ping));
        w.Advance(1000);
    }
    EXPECT_FALSE(bob2->Closed());
    for (int s = 0; s < 3; ++s) {
        alice->Send(PlainMessage(MessageType::Ping));
        w.Advance(1000);
    }
    EXPECT_TRUE(bob2->Closed());
    EXPECT_FALSE(alice->Closed());
    EXPECT_TRUE(Logged("video close bob: silent"));
    EXPECT_EQ(alice->StateOf("bob"), kStateWaiting);
    EXPECT_GE(alice->Of(MessageType::Ping).size(), 30u);
}

TEST_F(RelayTest, AMessageOverOneMiBClosesItsSenderAndNoOneElse) {
    auto alice = LoggedIn("alice");
    auto bob = LoggedIn("bob");
    alice->Send(NameMessage(MessageType::Bind, "bob"));
    bob->Send(NameMessage(MessageType::Bind, "alice"));
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == 15; }));
    // A length of 1 MiB and one byte, announced before any of it.
    bob->SendBytes({0x00, 0x10, 0x00, 0x01, 8});
    ASSERT_TRUE(Run([&] { return bob->Closed(); }));
    EXPECT_TRUE(Logged("video close bob: bad message"));
    EXPECT_FALSE(alice->Closed());
    ASSERT_TRUE(Run([&] { return alice->StateOf("bob") == kStateWaiting; }));
}

TEST_F(RelayTest, TwoUsersOfTheVideoLibraryExchangeFrames) {
    test::VideoHost a(w, "pattern", relay.Port()), b(w, "pattern", relay.Port());
    ASSERT_TRUE(a.LogIn("a"));
    ASSERT_TRUE(b.LogIn("b"));
    a.socket.ConnectPeer(2, "b");
    b.socket.ConnectPeer(1, "a");
    ASSERT_TRUE(Run([&] { return a.socket.PeerState(2) == 15 && b.socket.PeerState(1) == 15; }));
    a.camera.OnCameraFrame = [&](std::vector<uint8_t>& f) { a.socket.SendFrame(2, f); };
    a.camera.StartCapture();
    w.Advance(1000);
    ASSERT_GE(b.peerFrames.size(), 14u);
    EXPECT_EQ(b.peerFrames[0].first, 1);
    EXPECT_EQ(b.peerFrames[0].second.size(), kFrameBytes);
    b.display.ShowFrame(b.peerFrames.back().second);
    EXPECT_NE(b.display.CustomSurface(), nullptr);
}

}  // namespace
