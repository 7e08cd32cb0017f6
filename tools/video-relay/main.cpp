// The video relay on its own: listens for the table clients' video (port 8888 unless told) and
// prints one flushed line per event (see relay.h); ends with the process.
#include <charconv>
#include <cstdio>
#include <string>

#include "platform/core/loop.h"
#include "relay.h"

namespace {

constexpr const char* kUsage = "usage: video-relay [--port N] [--address A]";

}  // namespace

int main(int argc, char** argv) {
    int port = 8888;
    std::string address = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            std::string v = argv[++i];
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
            if (ec != std::errc() || ptr != v.data() + v.size() || port < 0 || port > 65535) {
                std::fprintf(stderr, "video-relay: bad port %s\n%s\n", v.c_str(), kUsage);
                return 2;
            }
        } else if (a == "--address" && i + 1 < argc) {
            address = argv[++i];
        } else {
            std::fprintf(stderr, "video-relay: unknown argument %s\n%s\n", a.c_str(), kUsage);
            return 2;
        }
    }
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    videorelay::VideoRelay relay(loop, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!relay.Listen(port, address)) {
        std::fprintf(stderr, "video-relay: cannot listen on %s:%d\n", address.c_str(), port);
        return 1;
    }
    return loop.Run();
}
