#pragma once
// One player's connection to the practice server: packets in, answers out.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/tcp.h"

namespace practice {

using Packet = std::array<uint8_t, 272>;

class Session {
  public:
    Session(plat::EventLoop& loop, int fd, int id, std::function<void(const std::string&)> log);
    bool Closed() const { return closed_; }

  private:
    void OnPacket(const Packet& p);
    void Send(const Packet& p);

    plat::TcpStream stream_;
    int id_;
    std::function<void(const std::string&)> log_;
    std::vector<uint8_t> pending_;
    bool closed_ = false;
};

}  // namespace practice
