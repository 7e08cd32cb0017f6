// A practice game server: accepts the client's log-in on a TCP port and answers it. Prints one
// flushed line per event: "listening PORT", "connected N", "received N CMD HEX", "sent N CMD",
// "closed N".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "platform/tcp.h"
#include "session.h"

int main(int argc, char** argv) {
    int port = 0;
    std::string address = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc) {
            address = argv[++i];
        } else {
            std::fprintf(stderr, "usage: practice-server [--port N] [--address A]\n");
            return 2;
        }
    }
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "practice-server: bad port\n");
        return 2;
    }
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    auto log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    std::vector<std::unique_ptr<practice::Session>> sessions;
    int next = 1;
    plat::TcpListener listener(loop, nullptr);
    listener.OnAccept = [&](int fd) {
        std::erase_if(sessions, [](const auto& s) { return s->Closed(); });
        sessions.push_back(std::make_unique<practice::Session>(loop, fd, next++, log));
    };
    if (!listener.Listen(port, address)) {
        std::fprintf(stderr, "practice-server: cannot listen on %s:%d\n", address.c_str(), port);
        return 1;
    }
    log("listening " + std::to_string(listener.Port()));
    return loop.Run();
}
