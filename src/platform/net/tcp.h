#pragma once
// Non-blocking TCP streams and listeners driven by the event loop. The socket control, the
// scripted servers of the tests and the tools are built on these. A stream connects to an
// address, never to a name: looking a name up is the caller's, through a NameResolver, so that
// no look-up blocks the loop. A handler may destroy the stream that calls it.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/loop.h"

namespace plat {

// Whether host is a dotted IPv4 address ("10.0.0.5"), which needs no look-up.
bool IsDottedIPv4(const std::string& host);

class TcpStream {
  public:
    enum class Status { Closed, Connecting, Connected, PeerClosed, Failed };

    TcpStream(EventLoop& loop, EventLoop::Owner owner);
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // Starts connecting to address (dotted IPv4) and port. False when it fails at once (not an
    // address, no socket); Failed is then the status.
    bool Connect(const std::string& address, int port);
    // Takes over an accepted, connected socket.
    void Adopt(int fd);
    Status GetStatus() const { return status_; }
    // Queues bytes for sending; they go out as the socket accepts them.
    void Send(std::span<const uint8_t> bytes);
    // Bytes received and not yet taken.
    size_t Available() const { return received_.size(); }
    std::vector<uint8_t> TakeReceived();
    // Closes the socket; no events follow.
    void Close();
    // Whether queued bytes are still waiting to go out, and how many.
    bool Flushed() const { return outgoing_.empty(); }
    size_t Pending() const { return outgoing_.size(); }
    // Takes at most this many bytes from the socket per event of the loop (0: all there is), so
    // that a fast sender cannot hold the loop; the rest waits for the next pass.
    void SetReadLimit(size_t bytesPerEvent) { readLimit_ = bytesPerEvent; }
    const std::string& LastError() const { return lastError_; }
    int LocalPort() const;

    std::function<void()> OnConnected;
    std::function<void(size_t arrived)> OnData;
    std::function<void()> OnPeerClosed;
    std::function<void(const std::string& what)> OnError;
    // Queued bytes have all gone out after the socket had made them wait (an event of the loop,
    // never raised inside Send).
    std::function<void()> OnDrained;

  private:
    void Watch();
    void OnEvent(bool readable, bool writable, bool failed);
    void Fail(const std::string& what);
    void Flush();

    EventLoop* loop_;
    EventLoop::Owner owner_;
    int fd_ = -1;
    Status status_ = Status::Closed;
    std::vector<uint8_t> outgoing_;
    std::vector<uint8_t> received_;
    size_t readLimit_ = 0;
    std::string lastError_;
    Lifetime lifetime_;
};

class TcpListener {
  public:
    TcpListener(EventLoop& loop, EventLoop::Owner owner);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on the address (default loopback) and port (0 picks a free one).
    bool Listen(int port = 0, const std::string& address = "127.0.0.1");
    int Port() const { return port_; }
    void Close();

    // Receives each accepted connection's descriptor (non-blocking); the callee owns it.
    std::function<void(int fd)> OnAccept;

  private:
    EventLoop* loop_;
    EventLoop::Owner owner_;
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace plat
