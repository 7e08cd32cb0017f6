/*
 * Joins each accepted socket to a fresh connection to the server and copies what arrives at one
 * end to the other. All of it runs in callbacks on the caller's loop, so bytes move while that
 * loop handles events. A closed link stays in the list, which leaves the counts to the open flags.
 */
#include "support/tcp_relay.h"

#include <span>

namespace test {

// One connection through the relay: the client's end and the server's.
struct TcpRelay::Link {
    Link(plat::EventLoop& loop, int fd, int serverPort) : client(loop, this), server(loop, this) {
        client.OnData = [this](size_t) { Pass(client, server); };
        server.OnData = [this](size_t) { Pass(server, client); };
        server.OnConnected = [this] { server.Send(std::span<const uint8_t>{}); };
        for (plat::TcpStream* end : {&client, &server}) {
            end->OnPeerClosed = [this] { Close(); };
            end->OnError = [this](const std::string&) { Close(); };
        }
        // The handlers are in place before the socket is adopted, so that no early data or close
        // goes unnoticed.
        client.Adopt(fd);
        if (!server.Connect("127.0.0.1", serverPort)) Close();
    }
    void Pass(plat::TcpStream& from, plat::TcpStream& to) {
        const std::vector<uint8_t> bytes = from.TakeReceived();
        to.Send(bytes);
    }
    // Either end closes both; no event follows.
    void Close() {
        client.Close();
        server.Close();
        open = false;
    }
    plat::TcpStream client, server;
    bool open = true;
};

TcpRelay::TcpRelay(plat::EventLoop& loop, int serverPort)
    : loop_(loop), serverPort_(serverPort), listener_(loop, this) {
    listener_.OnAccept = [this](int fd) { Accept(fd); };
    // If listening fails, port_ stays 0.
    if (listener_.Listen(0)) port_ = listener_.Port();
}

TcpRelay::~TcpRelay() {
    links_.clear();
    loop_.CancelOwner(this);
}

void TcpRelay::Accept(int fd) {
    ++accepted_;
    // Links are kept until the relay is destroyed, so a link that closes in its own callback is
    // not deleted under it.
    links_.push_back(std::make_unique<Link>(loop_, fd, serverPort_));
}

size_t TcpRelay::Open() const {
    size_t open = 0;
    for (const auto& link : links_)
        open += link->open ? 1 : 0;
    return open;
}

void TcpRelay::Cut() {
    for (const auto& link : links_)
        link->Close();
}

}  // namespace test
