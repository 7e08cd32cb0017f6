#include "platform/core/window_registry.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/core/text.h"

namespace plat {
namespace {

// Fills an abstract-namespace address; returns its length.
socklen_t AbstractAddress(const std::string& name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    size_t n = std::min(name.size(), sizeof addr.sun_path - 2);
    std::memcpy(addr.sun_path + 1, name.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// The longest message line, newline excluded.
constexpr size_t kMaxLine = 256;

bool ProcessAlive(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

using Clock = std::chrono::steady_clock;

bool SameUser(int fd) {
    std::optional<uid_t> peer = PeerUser(fd);
    return peer && *peer == ::geteuid();
}

// Waits until fd is ready for events or the deadline passes; true when ready.
bool WaitReady(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Rounded up, so that a timeout is never reported before the deadline itself.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

bool WriteAll(int fd, const std::string& s, Clock::time_point deadline) {
    size_t off = 0;
    while (off < s.size()) {
        ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
        if (n > 0) {
            off += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            WaitReady(fd, POLLOUT, deadline)) {
            continue;
        }
        return false;
    }
    return true;
}

// Reads one line (without the newline); nullopt on timeout, error or end before a newline.
std::optional<std::string> ReadLine(int fd, Clock::time_point deadline) {
    std::string line;
    char ch;
    while (line.size() < kMaxLine) {
        ssize_t n = ::recv(fd, &ch, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(fd, POLLIN, deadline)) {
            continue;
        }
        if (n <= 0) return std::nullopt;
        if (ch == '\n') return line;
        line += ch;
    }
    return std::nullopt;
}

// Closes a descriptor when it goes out of scope, whatever happens in between.
struct ClosesFd {
    int fd;
    ~ClosesFd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<uid_t> PeerUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) {
        return std::nullopt;
    }
    return cred.uid;
}

WindowRegistry::WindowRegistry(EventLoop& loop, std::filesystem::path dir)
    : loop_(&loop), dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_ / "windows", ec);
    std::string canonical = std::filesystem::weakly_canonical(dir_, ec).string();
    char tag[32];
    std::snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(canonical));
    namespaceTag_ = tag;
}

WindowRegistry::~WindowRegistry() {
    std::vector<int32_t> handles;
    for (auto& [h, l] : local_)
        handles.push_back(h);
    for (int32_t h : handles)
        Unregister(h);
    std::vector<int> open;
    for (auto& [fd, in] : incoming_)
        open.push_back(fd);
    for (int fd : open)
        DropIncoming(fd);
}

std::filesystem::path WindowRegistry::InfoPath(int32_t handle) const {
    return dir_ / "windows" / (std::to_string(handle) + ".win");
}

std::string WindowRegistry::SocketName(int32_t handle) const {
    return "tablewin-" + namespaceTag_ + "-" + std::to_string(handle);
}

void WindowRegistry::WriteInfo(int32_t handle, const std::string& caption) {
    std::filesystem::path path = InfoPath(handle);
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << ::getpid() << '\n' << caption;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
}

int32_t WindowRegistry::Register(const std::string& caption, Handler handler,
                                 EventLoop::Owner owner) {
    int32_t handle = static_cast<int32_t>(((::getpid() & 0x7FFFFF) << 8) | (nextSerial_ & 0xFF));
    ++nextSerial_;
    while (local_.count(handle) != 0 || handle == 0) {
        handle = static_cast<int32_t>((handle & 0x7FFFFF00) | (nextSerial_++ & 0xFF));
    }
    Local l;
    l.caption = caption;
    l.handler = std::move(handler);
    l.owner = owner;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        sockaddr_un addr;
        socklen_t len = AbstractAddress(SocketName(handle), addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 16) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    l.listenFd = fd;
    local_[handle] = std::move(l);
    if (fd >= 0) {
        loop_->WatchFd(
            fd, true, false, [this, handle](bool, bool, bool) { OnAccept(handle); }, owner);
    }
    WriteInfo(handle, caption);
    return handle;
}

void WindowRegistry::SetCaption(int32_t handle, const std::string& caption) {
    auto it = local_.find(handle);
    if (it == local_.end()) return;
    it->second.caption = caption;
    WriteInfo(handle, caption);
}

void WindowRegistry::Unregister(int32_t handle) {
    auto it = local_.find(handle);
    if (it == local_.end()) return;
    if (it->second.listenFd >= 0) {
        loop_->UnwatchFd(it->second.listenFd);
        ::close(it->second.listenFd);
    }
    local_.erase(it);
    std::vector<int> open;
    for (auto& [fd, in] : incoming_) {
        if (in.handle == handle) open.push_back(fd);
    }
    for (int fd : open)
        DropIncoming(fd);
    std::error_code ec;
    std::filesystem::remove(InfoPath(handle), ec);
}

void WindowRegistry::UnregisterOwner(EventLoop::Owner owner) {
    std::vector<int32_t> handles;
    for (auto& [h, l] : local_) {
        if (l.owner == owner) handles.push_back(h);
    }
    for (int32_t h : handles)
        Unregister(h);
}

std::optional<std::string> WindowRegistry::CaptionOf(int32_t handle) {
    if (auto it = local_.find(handle); it != local_.end()) return it->second.caption;
    std::ifstream in(InfoPath(handle), std::ios::binary);
    if (!in) return std::nullopt;
    long pid = 0;
    in >> pid;
    in.get();
    std::string caption((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (pid == ::getpid() || !ProcessAlive(static_cast<pid_t>(pid))) {
        // A window of this process that is no longer registered, or of a process that died.
        std::error_code ec;
        std::filesystem::remove(InfoPath(handle), ec);
        return std::nullopt;
    }
    return caption;
}

bool WindowRegistry::Exists(int32_t handle) {
    return handle != 0 && CaptionOf(handle).has_value();
}

int32_t WindowRegistry::Find(const std::string& caption) {
    if (caption.empty()) return 0;
    std::vector<int32_t> handles;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir_ / "windows", ec)) {
        if (entry.path().extension() != ".win") continue;
        try {
            handles.push_back(static_cast<int32_t>(std::stol(entry.path().stem().string())));
        } catch (const std::exception&) {
        }
    }
    std::sort(handles.begin(), handles.end());
    for (int32_t h : handles) {
        auto c = CaptionOf(h);
        if (c && EqualsNoCase(*c, caption)) return h;
    }
    return 0;
}

int32_t WindowRegistry::FindByProcess(pid_t pid) {
    std::vector<int32_t> handles;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir_ / "windows", ec)) {
        if (entry.path().extension() != ".win") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        long p = 0;
        in >> p;
        if (p != pid) continue;
        try {
            handles.push_back(static_cast<int32_t>(std::stol(entry.path().stem().string())));
        } catch (const std::exception&) {
        }
    }
    std::sort(handles.begin(), handles.end());
    for (int32_t h : handles) {
        if (Exists(h)) return h;
    }
    return 0;
}

bool WindowRegistry::Post(int32_t handle, int32_t msg, int32_t wParam, int32_t lParam) {
    if (auto it = local_.find(handle); it != local_.end()) {
        loop_->Post(
            [this, handle, msg, wParam, lParam] {
                auto again = local_.find(handle);
                if (again != local_.end() && again->second.handler) {
                    Handler h = again->second.handler;
                    h(msg, wParam, lParam, false);
                }
            },
            it->second.owner, lifetime_);
        return true;
    }
    return Deliver(handle, 'P', msg, wParam, lParam).has_value();
}

std::optional<int32_t> WindowRegistry::Send(int32_t handle, int32_t msg, int32_t wParam,
                                            int32_t lParam) {
    if (auto it = local_.find(handle); it != local_.end()) {
        Handler h = it->second.handler;
        return h ? h(msg, wParam, lParam, true) : 0;
    }
    return Deliver(handle, 'S', msg, wParam, lParam);
}

std::optional<int32_t> WindowRegistry::Deliver(int32_t handle, char kind, int32_t msg, int32_t w,
                                               int32_t l) {
    if (!CaptionOf(handle)) return std::nullopt;
    ClosesFd sock{::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (sock.fd < 0) return std::nullopt;
    Clock::time_point deadline = Clock::now() + kSendWait;
    sockaddr_un addr;
    socklen_t len = AbstractAddress(SocketName(handle), addr);
    // A local connection is made at once or refused; a window whose queue of connections is
    // full is given until the deadline.
    while (::connect(sock.fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN || Clock::now() >= deadline) return std::nullopt;
        ::poll(nullptr, 0, 1);
    }
    if (!SameUser(sock.fd)) return std::nullopt;  // a window of another user is none of ours
    char line[96];
    std::snprintf(line, sizeof line, "%c %d %d %d\n", kind, msg, w, l);
    if (!WriteAll(sock.fd, line, deadline)) return std::nullopt;
    if (kind == 'P') return 0;
    auto reply = ReadLine(sock.fd, deadline);
    if (reply && reply->size() > 2 && (*reply)[0] == 'R') {
        return static_cast<int32_t>(std::strtol(reply->c_str() + 2, nullptr, 10));
    }
    return 0;  // the window took the message but gave no answer in time
}

void WindowRegistry::OnAccept(int32_t handle) {
    for (;;) {
        auto it = local_.find(handle);
        if (it == local_.end()) return;
        int fd = ::accept4(it->second.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        size_t open = static_cast<size_t>(
            std::count_if(incoming_.begin(), incoming_.end(),
                          [handle](const auto& in) { return in.second.handle == handle; }));
        // Another user's process may neither post nor send to a window of this one.
        if (!SameUser(fd) || open >= kMaxPendingConnections) {
            ::close(fd);
            continue;
        }
        EventLoop::Owner owner = it->second.owner;
        Incoming& in = incoming_[fd];
        in.handle = handle;
        in.deadline = loop_->ScheduleAt(
            loop_->Now() + kLineWaitMs, [this, fd] { DropIncoming(fd); }, owner);
        loop_->WatchFd(
            fd, true, false, [this, fd](bool, bool, bool) { OnIncoming(fd); }, owner);
        // A line that is there already is taken at once, so that messages keep the order in
        // which their connections came.
        OnIncoming(fd);
    }
}

void WindowRegistry::OnIncoming(int fd) {
    auto it = incoming_.find(fd);
    if (it == incoming_.end()) return;
    std::string& line = it->second.line;
    char buf[kMaxLine + 1];
    for (;;) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // the rest comes later
        if (n <= 0) {
            DropIncoming(fd);
            return;
        }
        line.append(buf, static_cast<size_t>(n));
        if (line.find('\n') != std::string::npos) break;
        if (line.size() > kMaxLine) {
            DropIncoming(fd);
            return;
        }
    }
    int32_t handle = it->second.handle;
    std::string text = line.substr(0, line.find('\n'));
    DropIncoming(fd, false);
    ClosesFd sock{fd};
    char kind = 0;
    int msg = 0, w = 0, l = 0;
    if (std::sscanf(text.c_str(), "%c %d %d %d", &kind, &msg, &w, &l) != 4) return;
    auto window = local_.find(handle);
    if (window == local_.end()) return;
    Handler h = window->second.handler;
    int32_t r = h ? h(msg, w, l, kind == 'S') : 0;
    // The answer is a few bytes into an empty socket: it goes at once or not at all.
    if (kind == 'S') WriteAll(sock.fd, "R " + std::to_string(r) + "\n", Clock::now());
}

void WindowRegistry::DropIncoming(int fd, bool close) {
    auto it = incoming_.find(fd);
    if (it == incoming_.end()) return;
    loop_->UnwatchFd(fd);
    loop_->Cancel(it->second.deadline);
    incoming_.erase(it);
    if (close) ::close(fd);
}

int WindowRegistry::TryLock(const std::string& name) {
    std::filesystem::path path = dir_ / (name + ".lock");
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -2;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace plat
