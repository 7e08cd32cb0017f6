#pragma once
// One player's connection to the practice server: the stream cut into packets, and packets out
// at the pace the client can take.
//
// The client takes one packet from its receive ring every two 50 ms ticks (every tick while a
// backlog waits), each arrival restarts that two-tick wait, its blocking pauses take nothing, and
// a ring of more than 127 unread packets ends it. So packets leave at most one per 100 ms, and
// at most kWindow of them are out that the client has not yet taken: each packet carries a
// running number in its echo bytes, and every packet the client sends (a keep-alive at least
// every 5 seconds) carries back the number of the last one it dispatched.
//
// Log lines: "connected N", "received N CMD HEX", "sent N CMD" (when the packet is written),
// "closed N", "error N WHAT", "refused N WHAT".
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "connection/packet_format.h"
#include "platform/net/tcp.h"

namespace practice {

using Log = std::function<void(const std::string&)>;

constexpr plat::Millis kPaceMs = 100;
constexpr int kWindow = 96;
// A client that lets this many packets pile up, or that leaves a full window untaken this long,
// takes none: it is let go.
constexpr size_t kMaxWaiting = 4096;
constexpr plat::Millis kStallMs = 30000;

// The running numbers of a stream: the last sent and the last the client has taken.
struct Flow {
    uint16_t sent = 0;
    uint16_t taken = 0;
    int InFlight() const { return static_cast<uint16_t>(sent - taken); }
};

class Session {
  public:
    // `numbered`: packets carry running numbers and the window applies (not for a server that
    // only answers the log-in, whose replies carry no echo token).
    Session(plat::EventLoop& loop, int fd, int id, Log log, bool numbered);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int Id() const { return id_; }
    bool Closed() const { return closed_; }
    const Flow& GetFlow() const { return flow_; }
    void SetFlow(const Flow& flow) { flow_ = flow; }
    // Packets queued and not yet written.
    size_t Waiting() const { return queue_.size(); }

    // Queues a packet; `written` runs when it has gone out.
    void Queue(const Packet& p, std::function<void()> written = {});
    // Logs what was refused, on one line.
    void Refuse(const std::string& what);
    // The server ends the connection.
    void Close();

    // Each whole packet received, after it was logged.
    std::function<void(Session&, const Packet&)> OnPacket;
    // The connection is gone (closed by either side or failed); runs once.
    std::function<void(Session&)> OnGone;

  private:
    struct Outgoing {
        Packet packet;
        std::function<void()> written;
    };

    void Arrived();
    void Taken(const Packet& p);
    void Pump();
    void Gone(const std::string& line);

    plat::EventLoop& loop_;
    plat::TcpStream stream_;
    int id_;
    Log log_;
    bool numbered_;
    std::vector<uint8_t> pending_;
    std::deque<Outgoing> queue_;
    Flow flow_;
    plat::Millis nextWrite_ = 0;
    plat::EventLoop::TimerId timer_ = 0;
    plat::EventLoop::TimerId stallTimer_ = 0;
    bool closed_ = false;
};

// "1a2b...": bytes in lowercase hexadecimal, as the log shows packets.
std::string Hex(const Packet& p);

}  // namespace practice
