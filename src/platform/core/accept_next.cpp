#include "platform/core/accept_next.h"

#include <sys/socket.h>

#include <cerrno>

namespace plat {
namespace {

// How long a listening socket rests while its connections cannot be taken.
constexpr Millis kRestMs = 100;

}  // namespace

int AcceptNext(EventLoop& loop, int listenFd) {
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return fd;
        // A connection given up before it was taken, or a signal: the next one.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) loop.RestFd(listenFd, kRestMs);
        return -1;
    }
}

}  // namespace plat
