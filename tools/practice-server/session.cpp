#include "session.h"

#include <cstdio>

namespace practice {
namespace {

std::string Hex(const Packet& p) {
    std::string out;
    char buf[4];
    for (uint8_t b : p) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
    }
    return out;
}

Packet Reply(uint8_t cmd) {
    Packet p{};
    p[3] = cmd;
    return p;
}

}  // namespace

Session::Session(plat::EventLoop& loop, int fd, int id, std::function<void(const std::string&)> log)
    : stream_(loop, this), id_(id), log_(std::move(log)) {
    stream_.OnData = [this](size_t) {
        auto bytes = stream_.TakeReceived();
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        while (pending_.size() >= 272) {
            Packet p;
            std::copy(pending_.begin(), pending_.begin() + 272, p.begin());
            pending_.erase(pending_.begin(), pending_.begin() + 272);
            OnPacket(p);
        }
    };
    stream_.OnPeerClosed = [this] {
        closed_ = true;
        stream_.Close();
        log_("closed " + std::to_string(id_));
    };
    stream_.OnError = [this](const std::string& what) {
        closed_ = true;
        log_("error " + std::to_string(id_) + " " + what);
    };
    stream_.Adopt(fd);
    log_("connected " + std::to_string(id_));
}

void Session::OnPacket(const Packet& p) {
    log_("received " + std::to_string(id_) + " " + std::to_string(p[3]) + " " + Hex(p));
    switch (p[3]) {
        case 18: {  // log-in: welcome with an 8-second countdown and a time-out limit of 3
            Packet r = Reply(18);
            r[11] = 8;
            r[9] = 3;
            r[15] = 1;
            Send(r);
            break;
        }
        case 28: {  // reconnect request: accepted
            Packet r = Reply(29);
            r[15] = 1;
            Send(r);
            break;
        }
        default:
            break;
    }
}

void Session::Send(const Packet& p) {
    stream_.Send(p);
    log_("sent " + std::to_string(id_) + " " + std::to_string(p[3]));
}

}  // namespace practice
