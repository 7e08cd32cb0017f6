#pragma once
// A one-response-per-connection HTTP server on 127.0.0.1, driven by the event loop, for tests
// of downloads.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/loop.h"

namespace anigif::testing {

class TestHttpServer {
  public:
    explicit TestHttpServer(plat::EventLoop& loop) : loop_(loop) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        loop_.WatchFd(
            listen_, true, false, [this](bool, bool, bool) { Accept(); }, this);
    }
    ~TestHttpServer() {
        loop_.CancelOwner(this);
        for (auto& [fd, c] : clients_)
            ::close(fd);
        ::close(listen_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }
    // The raw response for every request; `hold` keeps the connection open without answering.
    void SetResponse(std::string raw) { response_ = std::move(raw); }
    void SetHold(bool hold) { hold_ = hold; }
    static std::string Ok(const std::vector<uint8_t>& body) {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nContent-Type: image/gif\r\n\r\n" + std::string(body.begin(), body.end());
    }
    const std::vector<std::string>& Requests() const { return requests_; }

  private:
    void Accept() {
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        clients_[fd] = std::string();
        loop_.WatchFd(
            fd, true, false, [this, fd](bool, bool, bool) { Read(fd); }, this);
    }
    void Read(int fd) {
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            Close(fd);
            return;
        }
        std::string& got = clients_[fd];
        got.append(buf, static_cast<size_t>(n));
        if (got.find("\r\n\r\n") == std::string::npos) return;
        requests_.push_back(got);
        if (hold_) return;
        size_t sent = 0;
        while (sent < response_.size()) {
            ssize_t w = ::send(fd, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
            if (w <= 0) break;
            sent += static_cast<size_t>(w);
        }
        Close(fd);
    }
    void Close(int fd) {
        loop_.UnwatchFd(fd);
        ::close(fd);
        clients_.erase(fd);
    }

    plat::EventLoop& loop_;
    int listen_ = -1;
    int port_ = 0;
    std::string response_;
    bool hold_ = false;
    std::map<int, std::string> clients_;
    std::vector<std::string> requests_;
};

}  // namespace anigif::testing
