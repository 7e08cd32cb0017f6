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
#include <functional>
#include <vector>

#include "platform/core/accept_next.h"
#include "platform/core/make_folder.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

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
// The most bytes of a connection read in one turn of the loop; the rest waits for the next turn,
// so that a sender that never stops writing cannot hold the loop.
constexpr size_t kReadPerTurn = 4096;

bool ProcessAlive(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// What a window's entry says: the process that registered it and its caption.
struct WindowInfo {
    pid_t pid = 0;
    std::string caption;
};

// The most bytes an entry may hold: a process number and a caption.
constexpr size_t kLargestInfo = 64 * 1024;

// Whether a failed read says nothing of what is there: a want of the moment (too many open
// files, no memory). A path that is not there, or that this user may not read (another user's
// entry), is a plain answer: no window of ours.
bool ReadFailed(int error) {
    return error != 0 && error != ENOENT && error != ENOTDIR && error != EACCES && error != EPERM;
}

// Reads an entry as WriteInfo wrote it, "<pid>\n<caption>"; nullopt when it holds no window,
// with `error` set when it could not be read (ReadFailed). Only a regular file is read, and
// without waiting: a named pipe put at an entry's name would otherwise hold every look-up up.
std::optional<WindowInfo> ReadInfo(const std::filesystem::path& path, int& error) {
    std::string bytes = ReadFile(ProfileFile(path, kLargestInfo), error);
    if (!ReadFailed(error)) error = 0;
    size_t end = bytes.find('\n');
    if (error != 0 || end == std::string::npos || end == 0 || end > 9) return std::nullopt;
    WindowInfo info;
    for (size_t i = 0; i < end; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return std::nullopt;
        info.pid = info.pid * 10 + (bytes[i] - '0');
    }
    info.caption = bytes.substr(end + 1);
    return info;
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
    // A folder that cannot hold windows is reported to whoever asks (FolderFault).
    FolderFault();
    std::error_code ec;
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
    for (auto& [h, fd] : outgoing_)
        ::close(fd);
}

std::string WindowRegistry::FolderFault() {
    const std::filesystem::path windows = dir_ / "windows";
    std::string why = MakeFolder(windows);
    if (why.empty() && ::access(windows.c_str(), R_OK | W_OK | X_OK) != 0)
        why = std::strerror(errno);
    return why.empty() ? why : windows.string() + ": " + why;
}

std::filesystem::path WindowRegistry::InfoPath(int32_t handle) const {
    return dir_ / "windows" / (std::to_string(handle) + ".win");
}

std::string WindowRegistry::SocketName(int32_t handle) const {
    return "tablewin-" + namespaceTag_ + "-" + std::to_string(handle);
}

std::string WindowRegistry::WriteInfo(int32_t handle, const std::string& caption) {
    const FileWritten written =
        WriteWholeFile(InfoPath(handle), std::to_string(::getpid()) + '\n' + caption);
    return written ? std::string() : InfoPath(handle).string() + ": " + written.Reason();
}

int32_t WindowRegistry::Register(const std::string& caption, Handler handler,
                                 EventLoop::Owner owner, std::string* fault) {
    int32_t handle = static_cast<int32_t>(((::getpid() & 0x7FFFFF) << 8) | (nextSerial_ & 0xFF));
    ++nextSerial_;
    while (local_.count(handle) != 0 || handle == 0) {
        handle = static_cast<int32_t>((handle & 0x7FFFFF00) | (nextSerial_++ & 0xFF));
    }
    Local l;
    l.caption = caption;
    l.handler = std::move(handler);
    l.owner = owner;
    // Other processes reach the window at its socket and find it by its entry: without either,
    // it is no window of the registry.
    const auto failed = [&](const std::string& why) {
        if (fault) *fault = why;
        return 0;
    };
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return failed(std::string("its socket: ") + std::strerror(errno));
    sockaddr_un addr;
    socklen_t len = AbstractAddress(SocketName(handle), addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(std::string("its socket: ") + std::strerror(error));
    }
    if (std::string why = WriteInfo(handle, caption); !why.empty()) {
        ::close(fd);
        return failed(why);
    }
    l.listenFd = fd;
    local_[handle] = std::move(l);
    loop_->WatchFd(
        fd, true, false, [this, handle](bool, bool, bool) { OnAccept(handle); }, owner);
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

WindowRegistry::Entry WindowRegistry::EntryOf(int32_t handle) {
    Entry entry;
    if (auto it = local_.find(handle); it != local_.end()) {
        entry.outcome = Lookup::Outcome::Found;
        entry.caption = it->second.caption;
        return entry;
    }
    std::optional<WindowInfo> info = ReadInfo(InfoPath(handle), entry.error);
    if (entry.error != 0) {
        entry.outcome = Lookup::Outcome::Unreadable;
        return entry;
    }
    if (!info) return entry;
    if (info->pid == ::getpid() || !ProcessAlive(info->pid)) {
        // A window of this process that is no longer registered, or of a process that died.
        std::error_code ec;
        std::filesystem::remove(InfoPath(handle), ec);
        return entry;
    }
    entry.outcome = Lookup::Outcome::Found;
    entry.caption = std::move(info->caption);
    return entry;
}

std::optional<std::string> WindowRegistry::CaptionOf(int32_t handle) {
    Entry entry = EntryOf(handle);
    if (entry.outcome != Lookup::Outcome::Found) return std::nullopt;
    return std::move(entry.caption);
}

bool WindowRegistry::Exists(int32_t handle) {
    return handle != 0 && CaptionOf(handle).has_value();
}

std::vector<int32_t> WindowRegistry::ListedHandles(int& error) const {
    std::vector<int32_t> handles;
    std::error_code ec;
    // Stepped with an error code: a folder that fails in the middle of the listing is told
    // apart from its end.
    std::filesystem::directory_iterator it(dir_ / "windows", ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".win") continue;
        try {
            handles.push_back(static_cast<int32_t>(std::stol(path.stem().string())));
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        }
    }
    // A folder that is not there holds no windows; any other failure leaves them unknown.
    error = ec && ec.value() != ENOENT && ec.value() != ENOTDIR ? ec.value() : 0;
    std::sort(handles.begin(), handles.end());
    return handles;
}

WindowRegistry::Lookup WindowRegistry::Find(const std::string& caption) {
    Lookup lookup;
    if (caption.empty()) return lookup;
    int error = 0;
    for (int32_t h : ListedHandles(error)) {
        Entry entry = EntryOf(h);
        if (entry.outcome == Lookup::Outcome::Found && EqualsNoCase(entry.caption, caption)) {
            lookup.outcome = Lookup::Outcome::Found;
            lookup.handle = h;
            return lookup;
        }
        if (entry.outcome == Lookup::Outcome::Unreadable && lookup.error == 0) {
            lookup.error = entry.error;
            lookup.unread = InfoPath(h);
        }
    }
    if (error != 0) {
        lookup.error = error;
        lookup.unread = dir_ / "windows";
    }
    if (lookup.error != 0) lookup.outcome = Lookup::Outcome::Unreadable;
    return lookup;
}

int32_t WindowRegistry::FindByProcess(pid_t pid) {
    int error = 0;
    for (int32_t h : ListedHandles(error)) {
        int unread = 0;
        std::optional<WindowInfo> info = ReadInfo(InfoPath(h), unread);
        if (info && info->pid == pid && Exists(h)) return h;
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
    // A window whose entry cannot be read for now may be there: its socket tells.
    if (EntryOf(handle).outcome == Lookup::Outcome::NoSuchWindow) {
        DropConnection(handle);
        return std::nullopt;
    }
    Clock::time_point deadline = Clock::now() + kSendWait;
    char line[96];
    std::snprintf(line, sizeof line, "%c %d %d %d\n", kind, msg, w, l);
    int fd = -1;
    for (;;) {
        const bool kept = outgoing_.count(handle) != 0;
        fd = Connection(handle, deadline);
        if (fd < 0) return std::nullopt;
        if (WriteAll(fd, line, deadline)) break;
        // A kept connection that the window's program closed (it took its window down and made
        // another of the same handle) takes nothing: the line goes once more on a new one. A
        // window that takes nothing in time is not written to again on another connection,
        // which its program might read first.
        const bool closed = errno == EPIPE || errno == ECONNRESET;
        DropConnection(handle);
        if (!kept || !closed) return std::nullopt;
    }
    if (kind == 'P') return 0;
    auto reply = ReadLine(fd, deadline);
    if (reply && reply->size() > 2 && (*reply)[0] == 'R') {
        return static_cast<int32_t>(std::strtol(reply->c_str() + 2, nullptr, 10));
    }
    // The window took the message but gave no answer in time. It may answer later: the
    // connection goes, so that the late answer is not read as the answer to a later message.
    DropConnection(handle);
    return 0;
}

int WindowRegistry::Connection(int32_t handle, Clock::time_point deadline) {
    if (auto it = outgoing_.find(handle); it != outgoing_.end()) return it->second;
    DropClosedConnections();
    ClosesFd sock{::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    if (sock.fd < 0) return -1;
    sockaddr_un addr;
    socklen_t len = AbstractAddress(SocketName(handle), addr);
    // A local connection is made at once or refused; a window whose queue of connections is
    // full is given until the deadline.
    while (::connect(sock.fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN || Clock::now() >= deadline) return -1;
        ::poll(nullptr, 0, 1);
    }
    if (!SameUser(sock.fd)) return -1;  // a window of another user is none of ours
    const int fd = sock.fd;
    sock.fd = -1;
    outgoing_[handle] = fd;
    return fd;
}

void WindowRegistry::DropConnection(int32_t handle) {
    auto it = outgoing_.find(handle);
    if (it == outgoing_.end()) return;
    ::close(it->second);
    outgoing_.erase(it);
}

void WindowRegistry::DropClosedConnections() {
    for (auto it = outgoing_.begin(); it != outgoing_.end();) {
        pollfd p{it->second, POLLRDHUP, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
            ::close(it->second);
            it = outgoing_.erase(it);
        } else {
            ++it;
        }
    }
}

void WindowRegistry::OnAccept(int32_t handle) {
    for (;;) {
        auto it = local_.find(handle);
        if (it == local_.end()) return;
        int fd = AcceptNext(*loop_, it->second.listenFd);
        if (fd < 0) return;
        size_t open = static_cast<size_t>(
            std::count_if(incoming_.begin(), incoming_.end(),
                          [handle](const auto& in) { return in.second.handle == handle; }));
        // Another user's process may neither post nor send to a window of this one.
        if (!SameUser(fd) || open >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        EventLoop::Owner owner = it->second.owner;
        Incoming& in = incoming_[fd];
        in.handle = handle;
        in.owner = owner;
        in.serial = nextIncomingSerial_++;
        // The first line must come in time; later, only a line once begun.
        ArmLineWait(fd);
        loop_->WatchFd(
            fd, true, false, [this, fd](bool, bool, bool) { OnIncoming(fd); }, owner);
        OnIncoming(fd);  // lines that are there already are taken at once
    }
}

bool WindowRegistry::StillOpen(int fd, uint64_t serial) const {
    auto it = incoming_.find(fd);
    return it != incoming_.end() && it->second.serial == serial;
}

void WindowRegistry::ArmLineWait(int fd) {
    auto it = incoming_.find(fd);
    if (it == incoming_.end() || it->second.deadline != 0) return;
    const uint64_t serial = it->second.serial;
    it->second.deadline = loop_->ScheduleAt(
        loop_->Now() + kLineWaitMs,
        [this, fd, serial] {
            if (!StillOpen(fd, serial)) return;
            incoming_[fd].deadline = 0;
            DropIncoming(fd);
        },
        it->second.owner);
}

void WindowRegistry::OnIncoming(int fd) {
    auto it = incoming_.find(fd);
    if (it == incoming_.end()) return;
    const uint64_t serial = it->second.serial;
    bool ended = false;
    char buf[512];
    for (size_t read = 0; read < kReadPerTurn;) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // the rest comes later
        if (n <= 0) {
            ended = true;
            break;
        }
        read += static_cast<size_t>(n);
        std::string& pending = it->second.pending;
        pending.append(buf, static_cast<size_t>(n));
        const size_t lastEnd = pending.rfind('\n');
        const size_t begun =
            lastEnd == std::string::npos ? pending.size() : pending.size() - lastEnd - 1;
        if (begun > kMaxLine) {
            DropIncoming(fd);
            return;
        }
    }
    // Each line is taken off the connection before its window handles it: a handler that lets
    // the loop run meets the connection's next lines there, still in order.
    for (;;) {
        it = incoming_.find(fd);
        if (it == incoming_.end() || it->second.serial != serial) return;
        Incoming& in = it->second;
        const size_t end = in.pending.find('\n');
        if (end == std::string::npos) break;
        std::string line = in.pending.substr(0, end);
        in.pending.erase(0, end + 1);
        if (in.deadline != 0) {
            loop_->Cancel(in.deadline);
            in.deadline = 0;
        }
        TakeLine(fd, serial, in.handle, line);
    }
    if (ended) {
        DropIncoming(fd);
    } else if (!it->second.pending.empty()) {
        ArmLineWait(fd);
    }
}

void WindowRegistry::TakeLine(int fd, uint64_t serial, int32_t handle, const std::string& line) {
    char kind = 0;
    int msg = 0, w = 0, l = 0;
    if (std::sscanf(line.c_str(), "%c %d %d %d", &kind, &msg, &w, &l) != 4) return;
    auto window = local_.find(handle);
    if (window == local_.end()) return;
    Handler h = window->second.handler;
    int32_t r = h ? h(msg, w, l, kind == 'S') : 0;
    // The answer is a few bytes to a sender that waits for it: it goes at once or not at all.
    if (kind == 'S' && StillOpen(fd, serial))
        WriteAll(fd, "R " + std::to_string(r) + "\n", Clock::now());
}

void WindowRegistry::DropIncoming(int fd) {
    auto it = incoming_.find(fd);
    if (it == incoming_.end()) return;
    loop_->UnwatchFd(fd);
    if (it->second.deadline != 0) loop_->Cancel(it->second.deadline);
    incoming_.erase(it);
    ::close(fd);
}

int WindowRegistry::TryLock(const std::string& name, std::string& fault) {
    std::filesystem::path path = dir_ / (name + ".lock");
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        fault = path.string() + ": " + std::strerror(errno);
        return -2;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        // Only another holder makes the lock busy; any other failure leaves it untaken.
        if (error == EWOULDBLOCK) return -1;
        fault = path.string() + ": " + std::strerror(error);
        return -2;
    }
    return fd;
}

}  // namespace plat
