// The video relay's messages as the transport receives them: any bytes, cut anywhere, are read
// as messages (each one read must write back to the same bytes), and the same bytes from the
// relay reach a logged-in transport with three bound channels, which may give the connection up
// but must not fail, grow without bound or raise an event inside a call.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../video/video_host.h"
#include "video/vcapshow/protocol.h"

namespace {

struct Rig {
    test::World world;
    std::unique_ptr<test::VideoHost> host;
};
std::unique_ptr<Rig> rig;

void Fail(const char* what) {
    std::fprintf(stderr, "video messages: %s\n", what);
    std::abort();
}

void CheckReader(const uint8_t* data, size_t size) {
    vcapshow::MessageReader reader;
    size_t cut = size / 3;
    reader.Feed({data, cut});
    std::vector<vcapshow::Message> read;
    while (auto m = reader.Next())
        read.push_back(*m);
    reader.Feed({data + cut, size - cut});
    while (auto m = reader.Next())
        read.push_back(*m);
    for (const vcapshow::Message& m : read) {
        std::vector<uint8_t> bytes = vcapshow::EncodeMessage(m);
        auto again = vcapshow::ParseMessage({bytes.data() + 4, bytes.size() - 4});
        if (!again || !(*again == m)) Fail("a message read does not write back the same");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckReader(data, size);
    if (!rig) {
        rig = std::make_unique<Rig>();
        rig->host = std::make_unique<test::VideoHost>(rig->world, "none");
    }
    test::VideoHost& h = *rig->host;
    if (!h.socket.LoggedIn()) {
        if (!h.LogIn("fuzz")) Fail("the transport did not log in");
        h.socket.ConnectPeer(1, "alice");
        h.socket.ConnectPeer(2, "bob");
        h.socket.ConnectPeer(3, "carol");
        for (const char* name : {"alice", "bob", "carol"})
            rig->world.Relay().Last().Tell(name, vcapshow::kStateLinked);
    }
    rig->world.Relay().Last().SendBytes(std::vector<uint8_t>(data, data + size));
    rig->world.Advance(20);
    h.peerFrames.clear();
    h.requests.clear();
    h.loginStates.clear();
    return 0;
}
