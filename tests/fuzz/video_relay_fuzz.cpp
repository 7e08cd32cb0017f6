// The video relay as its users reach it: a user logs in as "fuzz", binds alice (who has bound it
// back) and then sends any bytes before it goes. The relay may close that user, but must not
// fail, must keep alice connected and logged in, must hold no more frames than its queue allows
// and must let the user go once it has gone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/tcp.h"
#include "relay.h"
#include "support/world.h"
#include "video/vcapshow/protocol.h"

namespace {

using namespace vcapshow;

// A user of the relay that reads and drops whatever it is sent.
struct Peer {
    Peer(test::World& w, int port) : stream(w.Loop(), this) {
        stream.OnData = [this](size_t) { stream.TakeReceived(); };
        stream.OnPeerClosed = [this] {
            closed = true;
            stream.Close();
        };
        stream.OnError = [this](const std::string&) { closed = true; };
        stream.Connect("127.0.0.1", port);
    }
    void Send(const Message& m) { stream.Send(EncodeMessage(m)); }
    plat::TcpStream stream;
    bool closed = false;
};

struct Rig {
    test::World world;
    videorelay::VideoRelay relay{world.Loop(), [](const std::string&) {}};
    std::unique_ptr<Peer> alice;
};
std::unique_ptr<Rig> rig;

void Fail(const char* what) {
    std::fprintf(stderr, "video relay: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!rig) {
        rig = std::make_unique<Rig>();
        if (!rig->relay.Listen(0)) Fail("the relay does not listen");
        rig->alice = std::make_unique<Peer>(rig->world, rig->relay.Port());
        rig->alice->Send(LoginMessage("alice"));
        rig->alice->Send(NameMessage(MessageType::Bind, "fuzz"));
    }
    test::World& w = rig->world;
    videorelay::VideoRelay& relay = rig->relay;
    // Alice keeps her connection alive.
    rig->alice->Send(PlainMessage(MessageType::Ping));
    {
        Peer user(w, relay.Port());
        user.Send(LoginMessage("fuzz"));
        user.Send(NameMessage(MessageType::Bind, "alice"));
        user.stream.Send({data, size});
        w.Advance(20);
        if (relay.FramesWaiting() > videorelay::RelayLimits{}.framesPerSender)
            Fail("more frames wait than the queue holds");
    }
    for (int i = 0; i < 50 && relay.Connections() != 1; ++i)
        w.Advance(10);
    if (relay.Connections() != 1) Fail("a user that went is still there");
    if (rig->alice->closed || !relay.LoggedIn("alice")) Fail("alice lost her connection");
    return 0;
}
