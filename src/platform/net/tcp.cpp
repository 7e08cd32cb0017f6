/*
 * Moves bytes between non-blocking IPv4 sockets and two buffers, driven by events of the loop.
 * Connect or Adopt supplies a stream's descriptor, and Watch registers the events that its status
 * and outgoing_ call for. OnEvent then completes the connection, sends what is queued and reads
 * what has arrived, calling the handlers as it goes. Fail and Close both give up the descriptor,
 * but only Fail reports it. A listener accepts connections in the same way and passes each
 * descriptor on.
 */
#include "platform/net/tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/accept_next.h"

namespace plat {
namespace {

// The port is cut to 16 bits here, so the caller checks the range first: 65537 would turn into
// port 1.
bool ToAddress(const std::string& address, int port, sockaddr_in& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, address.c_str(), &addr.sin_addr) == 1;
}

}  // namespace

// inet_pton wants all four decimal parts, so a short form such as "10.1" is not an address here.
bool IsDottedIPv4(const std::string& host) {
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1;
}

TcpStream::TcpStream(EventLoop& loop, EventLoop::Owner owner) : loop_(&loop), owner_(owner) {}

TcpStream::~TcpStream() {
    Close();
}

bool TcpStream::Connect(const std::string& address, int port) {
    // This also empties both buffers: bytes queued before Connect are lost, while those queued
    // after it wait for the connection.
    Close();
    lastError_.clear();
    sockaddr_in addr;
    if (port < 0 || port > 65535 || !ToAddress(address, port, addr)) {
        status_ = Status::Failed;
        lastError_ = "host not found: " + address;
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        status_ = Status::Failed;
        lastError_ = std::strerror(errno);
        return false;
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int r = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (r == 0) {
        status_ = Status::Connected;
        Watch();
        // Report the connection as an event of its own, as the socket would.
        loop_->Post(
            [this, fd = fd_] {
                // The stream may have been closed or have failed before this event runs; it then
                // stays quiet.
                if (fd_ == fd && status_ == Status::Connected && OnConnected) OnConnected();
            },
            owner_, lifetime_);
        return true;
    }
    if (errno != EINPROGRESS) {
        // errno is read before close, which may overwrite it.
        lastError_ = std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        status_ = Status::Failed;
        return false;
    }
    status_ = Status::Connecting;
    Watch();
    return true;
}

void TcpStream::Adopt(int fd) {
    Close();
    fd_ = fd;
    // The read loop in OnEvent ends when recv reports that nothing is left; on a blocking socket
    // that call would hold up the loop.
    int flags = ::fcntl(fd_, F_GETFL, 0);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    status_ = Status::Connected;
    Watch();
}

// Must run again whenever status_ changes or outgoing_ becomes empty or non-empty. An idle socket
// is nearly always writable, so write events are asked for only while connecting or while bytes
// wait.
void TcpStream::Watch() {
    if (fd_ < 0) return;
    bool wantRead = status_ == Status::Connected;
    bool wantWrite =
        status_ == Status::Connecting || (status_ == Status::Connected && !outgoing_.empty());
    loop_->WatchFd(
        fd_, wantRead, wantWrite, [this](bool r, bool w, bool f) { OnEvent(r, w, f); }, owner_);
}

void TcpStream::OnEvent(bool readable, bool writable, bool failed) {
    // Every handler called from here may destroy the stream.
    Lifetime::Witness witness = lifetime_.Watch();
    if (status_ == Status::Connecting) {
        if (!writable && !failed && !readable) return;
        // An event only says that the connection attempt is over; SO_ERROR says whether it
        // succeeded.
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            Fail(std::strerror(err));
            return;
        }
        status_ = Status::Connected;
        // Switches from waiting for the connection to reading. Bytes queued meanwhile keep the
        // write interest, and the next writable event sends them.
        Watch();
        if (OnConnected) OnConnected();
        return;
    }
    if (status_ != Status::Connected) return;
    if (writable && !outgoing_.empty()) {
        Flush();
        if (witness.Gone()) return;
        // Send calls Flush directly and never comes through here, so bytes the socket takes at
        // once raise no OnDrained.
        if (status_ == Status::Connected && outgoing_.empty() && OnDrained) OnDrained();
    }
    if (witness.Gone() || status_ != Status::Connected) return;
    // A failed socket is read as well, so that recv yields the actual error or the end of the
    // stream.
    if (readable || failed) {
        uint8_t buf[16384];
        size_t arrived = 0;
        bool closed = false;
        while (readLimit_ == 0 || arrived < readLimit_) {
            size_t want = sizeof buf;
            // With a limit of 20000, the first recv asks for 16384 bytes and, if it gets them, the
            // second asks for 3616. The loop then stops, even if more is ready.
            if (readLimit_ != 0) want = std::min(want, readLimit_ - arrived);
            ssize_t n = ::recv(fd_, buf, want, 0);
            if (n > 0) {
                received_.insert(received_.end(), buf, buf + n);
                arrived += static_cast<size_t>(n);
                continue;
            }
            if (n == 0) {
                closed = true;
            } else if (errno == EINTR) {
                continue;
            } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                Fail(std::strerror(errno));
                return;
            }
            break;
        }
        // OnData may close the stream or connect it anew; the saved descriptor and the status keep
        // the old connection's end from being reported for a new one.
        int fd = fd_;
        if (arrived > 0 && OnData) OnData(arrived);
        if (witness.Gone()) return;
        if (closed && fd_ == fd && status_ == Status::Connected) {
            status_ = Status::PeerClosed;
            // A socket at its end stays readable and would keep raising events. The descriptor
            // itself remains open until Close.
            loop_->UnwatchFd(fd_);
            if (OnPeerClosed) OnPeerClosed();
        }
    }
}

// OnError comes last because it may destroy the stream. Received bytes are kept, so they can still
// be taken after a failure.
void TcpStream::Fail(const std::string& what) {
    lastError_ = what;
    status_ = Status::Failed;
    if (fd_ >= 0) {
        loop_->UnwatchFd(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    if (OnError) OnError(what);
}

void TcpStream::Send(std::span<const uint8_t> bytes) {
    outgoing_.insert(outgoing_.end(), bytes.begin(), bytes.end());
    // A failing send raises OnError from inside this call, so the stream may be gone when Send
    // returns.
    if (status_ == Status::Connected) Flush();
}

void TcpStream::Flush() {
    while (!outgoing_.empty() && fd_ >= 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the process.
        ssize_t n = ::send(fd_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
        if (n > 0) {
            outgoing_.erase(outgoing_.begin(), outgoing_.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        Fail(std::strerror(errno));
        return;
    }
    Watch();
}

std::vector<uint8_t> TcpStream::TakeReceived() {
    std::vector<uint8_t> out;
    out.swap(received_);
    return out;
}

void TcpStream::Close() {
    if (fd_ >= 0) {
        // Unwatched before it is closed, since the system may give the same number to the next
        // descriptor opened.
        loop_->UnwatchFd(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    status_ = Status::Closed;
    outgoing_.clear();
    received_.clear();
}

int TcpStream::LocalPort() const {
    if (fd_ < 0) return 0;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

TcpListener::TcpListener(EventLoop& loop, EventLoop::Owner owner) : loop_(&loop), owner_(owner) {}

TcpListener::~TcpListener() {
    Close();
}

bool TcpListener::Listen(int port, const std::string& address) {
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    // Lets the port be bound again while old connections on it are still in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd_, 16) != 0) {
        Close();
        return false;
    }
    // Port 0 lets the system choose, so the real number is read back from the bound socket.
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    loop_->WatchFd(
        fd_, true, false,
        [this](bool, bool, bool) {
            for (;;) {
                int c = AcceptNext(*loop_, fd_);
                if (c < 0) return;
                if (OnAccept) {
                    OnAccept(c);
                } else {
                    ::close(c);
                }
                // OnAccept may close the listener, which ends the loop here, but must not destroy
                // it, as fd_ is read afterwards.
                if (fd_ < 0) return;
            }
        },
        owner_);
    return true;
}

void TcpListener::Close() {
    if (fd_ >= 0) {
        loop_->UnwatchFd(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    port_ = 0;
}

}  // namespace plat
