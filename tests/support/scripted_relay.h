#pragma once
// A video relay that the test scripts, beside the scripted game server: it accepts the video
// transport's connections on a free port of 127.0.0.1, decodes what they send and sends what the
// test tells it. It answers pings, and by default every log-in with 2; a deaf relay answers the
// log-in and then never reads again, so that the client's socket fills up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/loop.h"
#include "platform/net/tcp.h"
#include "video/vcapshow/protocol.h"

namespace test {

class RelayConnection {
  public:
    RelayConnection(plat::EventLoop& loop, int fd, bool answerLogin, bool deaf);
    ~RelayConnection();
    RelayConnection(const RelayConnection&) = delete;
    RelayConnection& operator=(const RelayConnection&) = delete;

    // Every message received so far, and those of one type.
    const std::vector<vcapshow::Message>& Received() const { return received_; }
    std::vector<vcapshow::Message> Received(vcapshow::MessageType type) const;
    // The name of the first log-in, "" before one.
    std::string LoginName() const;
    void Send(const vcapshow::Message& m);
    void SendBytes(const std::vector<uint8_t>& bytes);
    // Tells the client a bound user's state.
    void Tell(const std::string& name, int16_t state) {
        Send(vcapshow::PeerStateMessage(name, state));
    }
    void Close();
    // The client closed the connection (or it failed), or the test closed it.
    bool Closed() const { return closed_; }
    // The stream was cut off because it did not parse.
    bool Broken() const { return reader_.Broken(); }

  private:
    void Take(const std::vector<uint8_t>& bytes);

    plat::TcpStream stream_;
    int deafFd_ = -1;
    bool answerLogin_;
    vcapshow::MessageReader reader_;
    std::vector<vcapshow::Message> received_;
    bool closed_ = false;
};

class ScriptedRelay {
  public:
    explicit ScriptedRelay(plat::EventLoop& loop);
    int Port() const { return listener_.Port(); }
    size_t ConnectionCount() const { return connections_.size(); }
    // The latest connection; fails the test when there is none.
    RelayConnection& Last();
    RelayConnection& At(size_t i) { return *connections_.at(i); }
    // The latest connection that logged in under a name, or nullptr.
    RelayConnection* Of(const std::string& name);
    void StopListening() { listener_.Close(); }

    // Log-ins are answered with 2 unless this is false (then the test answers).
    bool answerLogin = true;
    // New connections are deaf: the log-in is answered and nothing more is read.
    bool deaf = false;

  private:
    plat::EventLoop& loop_;
    plat::TcpListener listener_;
    std::vector<std::unique_ptr<RelayConnection>> connections_;
};

}  // namespace test
