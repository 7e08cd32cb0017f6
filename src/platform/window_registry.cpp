/*
 * Gives each registered window a handle, an info file and, when one can be bound, a listening
 * socket, and carries messages to it. Handles found in local_ go straight to their handler,
 * through the event loop for Post and at once for Send. Other handles go through Deliver, which
 * checks the info file, connects and writes one line that OnAccept reads in the owning process.
 * Lookups by caption or process scan the info files, and CaptionOf deletes stale ones it meets. A
 * handler may unregister its own window, so it is copied out of local_ before it is called.
 */
#include "platform/window_registry.h"

#include <fcntl.h>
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

#include "platform/text.h"

namespace plat {
namespace {

// Fills an abstract-namespace address; returns its length.
socklen_t AbstractAddress(const std::string& name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The name starts at the second byte, because a leading zero byte marks the abstract
    // namespace. Where sun_path has 108 bytes, as on Linux, at most 106 bytes of the name are
    // kept.
    size_t n = std::min(name.size(), sizeof addr.sun_path - 2);
    std::memcpy(addr.sun_path + 1, name.data(), n);
    // Every byte within the length counts as part of an abstract name, trailing zeros too, so only
    // the bytes used are counted and bind and connect get the same name.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

bool ProcessAlive(pid_t pid) {
    // Signal 0 only tests for the process, and EPERM means it exists under another user. Zero and
    // negative ids are refused first, since kill takes them for process groups.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

void SetTimeouts(int fd, int ms) {
    // Splits milliseconds into seconds and microseconds: 1500 gives 1 and 500000.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool WriteAll(int fd, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE. One send may take
        // only part of the text, so the loop goes on from off.
        ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

// Reads one line (without the newline); nullopt on timeout, error or end before a newline.
std::optional<std::string> ReadLine(int fd) {
    std::string line;
    char ch;
    // At most 255 characters can come before the newline; a longer line counts as a failure.
    while (line.size() < 256) {
        ssize_t n = ::recv(fd, &ch, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        if (ch == '\n') return line;
        line += ch;
    }
    return std::nullopt;
}

}  // namespace

WindowRegistry::WindowRegistry(EventLoop& loop, std::filesystem::path dir)
    : loop_(&loop), dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_ / "windows", ec);
    // The canonical path lets different spellings of one folder give the same tag, which the
    // listening and the connecting process must share to form the same socket name.
    std::string canonical = std::filesystem::weakly_canonical(dir_, ec).string();
    char tag[32];
    std::snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(canonical));
    namespaceTag_ = tag;
}

WindowRegistry::~WindowRegistry() {
    // The handles are copied first because Unregister erases from local_, which would break a loop
    // running over it.
    std::vector<int32_t> handles;
    for (auto& [h, l] : local_)
        handles.push_back(h);
    for (int32_t h : handles)
        Unregister(h);
}

std::filesystem::path WindowRegistry::InfoPath(int32_t handle) const {
    return dir_ / "windows" / (std::to_string(handle) + ".win");
}

std::string WindowRegistry::SocketName(int32_t handle) const {
    return "tablewin-" + namespaceTag_ + "-" + std::to_string(handle);
}

void WindowRegistry::WriteInfo(int32_t handle, const std::string& caption) {
    std::filesystem::path path = InfoPath(handle);
    // Writing aside and renaming means a reader sees the old file or the new one, never half of
    // one. Scans skip the .tmp extension.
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
    // The low 23 bits of the process id sit above an 8-bit serial, so the handle is not negative:
    // process 1234 with serial 1 gives 1234 * 256 + 1 = 315905.
    int32_t handle = static_cast<int32_t>(((::getpid() & 0x7FFFFF) << 8) | (nextSerial_ & 0xFF));
    ++nextSerial_;
    // The serial's low byte repeats after 256 registrations, so values still held by a window are
    // stepped over.
    while (local_.count(handle) != 0 || handle == 0) {
        handle = static_cast<int32_t>((handle & 0x7FFFFF00) | (nextSerial_++ & 0xFF));
    }
    Local l;
    l.caption = caption;
    l.handler = std::move(handler);
    l.owner = owner;
    // The listening socket is non-blocking so that the accept loop in OnAccept ends once no
    // connection is waiting.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        sockaddr_un addr;
        socklen_t len = AbstractAddress(SocketName(handle), addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 16) != 0) {
            ::close(fd);
            // The window is still registered without a socket; calls from this process reach it
            // through local_.
            fd = -1;
        }
    }
    l.listenFd = fd;
    local_[handle] = std::move(l);
    if (fd >= 0) {
        loop_->WatchFd(
            fd, true, false, [this, handle](bool, bool, bool) { OnAccept(handle); }, owner);
    }
    // The file comes last, so a process that finds it can already connect to the socket.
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
        // The watch ends before the close, as the system may give the same descriptor number to
        // something else afterwards.
        loop_->UnwatchFd(it->second.listenFd);
        ::close(it->second.listenFd);
    }
    local_.erase(it);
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
    // Skips the newline after the process id; the rest of the file is the caption, further
    // newlines included.
    in.get();
    std::string caption((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file without a readable process id leaves pid at 0, which ProcessAlive refuses, so it is
    // removed as well.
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
    // Directory order is unspecified; sorting makes the lowest matching handle win.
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
        // Exists goes through CaptionOf, so a file left by a dead process is removed here and not
        // returned.
        if (Exists(h)) return h;
    }
    return 0;
}

bool WindowRegistry::Post(int32_t handle, int32_t msg, int32_t wParam, int32_t lParam) {
    if (auto it = local_.find(handle); it != local_.end()) {
        loop_->Post(
            [this, handle, msg, wParam, lParam] {
                // The window may be unregistered between queuing and running, so it is looked up
                // again and the message is dropped if it has gone.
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
        // A window without a handler answers 0, which differs from the nullopt for a window that
        // cannot be reached.
        return h ? h(msg, wParam, lParam, true) : 0;
    }
    return Deliver(handle, 'S', msg, wParam, lParam);
}

std::optional<int32_t> WindowRegistry::Deliver(int32_t handle, char kind, int32_t msg, int32_t w,
                                               int32_t l) {
    if (!CaptionOf(handle)) return std::nullopt;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    SetTimeouts(fd, 5000);
    sockaddr_un addr;
    socklen_t len = AbstractAddress(SocketName(handle), addr);
    std::optional<int32_t> result;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
        char line[96];
        // A sent message 16 with parameters 1 and 0 travels as "S 16 1 0"; the answer "R 7" gives
        // 7, read from the third character on.
        std::snprintf(line, sizeof line, "%c %d %d %d\n", kind, msg, w, l);
        if (WriteAll(fd, line)) {
            if (kind == 'P') {
                // For a posted message 0 only says that the line was written; Post looks at
                // whether there is a result, not at its value.
                result = 0;
            } else if (auto reply = ReadLine(fd);
                       reply && reply->size() > 2 && (*reply)[0] == 'R') {
                result = static_cast<int32_t>(std::strtol(reply->c_str() + 2, nullptr, 10));
            } else {
                result = 0;  // the window took the message but gave no answer in time
            }
        }
    }
    ::close(fd);
    return result;
}

void WindowRegistry::OnAccept(int32_t handle) {
    auto it = local_.find(handle);
    if (it == local_.end()) return;
    for (;;) {
        int fd = ::accept4(it->second.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // The accepted socket blocks, so the timeout limits how long each wait on a silent sender
        // holds up the event loop.
        SetTimeouts(fd, 1000);
        auto line = ReadLine(fd);
        if (line) {
            char kind = 0;
            int msg = 0, w = 0, l = 0;
            // All four fields must parse; otherwise the connection is closed without calling the
            // handler or replying.
            if (std::sscanf(line->c_str(), "%c %d %d %d", &kind, &msg, &w, &l) == 4) {
                Handler h = it->second.handler;
                int32_t r = h ? h(msg, w, l, kind == 'S') : 0;
                if (kind == 'S') WriteAll(fd, "R " + std::to_string(r) + "\n");
            }
        }
        ::close(fd);
        it = local_.find(handle);  // the handler may have unregistered the window
        if (it == local_.end()) return;
    }
}

int WindowRegistry::TryLock(const std::string& name) {
    std::filesystem::path path = dir_ / (name + ".lock");
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -2;
    // The lock belongs to this open descriptor and lasts until it is closed or the process ends,
    // so the caller must keep it open. A second TryLock on the name gets -1 meanwhile, even in the
    // same process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace plat
