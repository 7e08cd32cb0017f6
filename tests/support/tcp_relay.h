#pragma once
// A TCP relay on the test's loop between the client and a server of 127.0.0.1: every connection
// it accepts is joined to a new connection to the server, and the bytes pass both ways. The test
// cuts the connections that pass through it (both ends close, as when a network link drops) and
// can stop taking new ones for a while, so that a reconnect fails until it listens again.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/loop.h"
#include "platform/net/tcp.h"

namespace test {

class TcpRelay {
  public:
    // Listens on a free port of 127.0.0.1 for the server at serverPort.
    TcpRelay(plat::EventLoop& loop, int serverPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int Port() const { return port_; }
    // Connections accepted so far, and those that still pass bytes.
    size_t Accepted() const { return accepted_; }
    size_t Open() const;
    // Closes both ends of every connection that passes through now.
    void Cut();
    // New connections are refused until it listens again, on the same port.
    void StopListening() { listener_.Close(); }
    bool ListenAgain() { return listener_.Listen(port_); }

  private:
    struct Link;
    void Accept(int fd);

    plat::EventLoop& loop_;
    int serverPort_;
    plat::TcpListener listener_;
    int port_ = 0;
    size_t accepted_ = 0;
    std::vector<std::unique_ptr<Link>> links_;
};

}  // namespace test
