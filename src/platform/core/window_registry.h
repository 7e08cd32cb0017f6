#pragma once
// Top-level windows that other programs can find by caption and send messages to.
//
// Every registered window owns a listening Unix-domain socket (in the abstract namespace) and a
// small file in the registry folder naming its process and caption. Finding a window reads the
// files. A process reaches a window of another through one connection, made at its first
// message and kept: each message is one line on it, so that the window takes the messages of one
// sender in the order they were posted, as a window's message queue keeps them; sending waits
// for the reply line, at most kSendWait. Windows of this process are reached directly, without a
// socket, as a window thread reaches its own windows.
//
// Only processes of the same user reach a window, and only windows of the same user are reached
// (the peer's credentials are checked on both ends). A connection never blocks the loop: its
// lines are read as they arrive, a line once begun (and a new connection's first line) must be
// whole within kLineWaitMs, and a window holds at most kMaxConnections at once.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/loop.h"

namespace plat {

// The effective user of the process at the other end of a local socket; nullopt when the
// system does not tell.
std::optional<uid_t> PeerUser(int fd);

class WindowRegistry {
  public:
    // `sent` tells a sent message (the sender waits for the answer) from a posted one.
    using Handler = std::function<int32_t(int32_t msg, int32_t wParam, int32_t lParam, bool sent)>;

    // The longest a message to a window of another process waits, in real time, for the
    // connection, the writing and (when sent) the answer.
    static constexpr std::chrono::milliseconds kSendWait{500};
    // The longest a connection may take to deliver a message line, from its first byte (for a
    // new connection, from its acceptance).
    static constexpr Millis kLineWaitMs = 1000;
    // The most connections a window keeps: one for each program that talks to it.
    static constexpr size_t kMaxConnections = 64;

    WindowRegistry(EventLoop& loop, std::filesystem::path dir);
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    // Registers a window; returns its handle. 0 when the window cannot be registered (its
    // socket cannot be made, or its entry cannot be written: too many open files, a full disk),
    // with `fault` saying why when it is given; nothing of the window is left then.
    int32_t Register(const std::string& caption, Handler handler, EventLoop::Owner owner,
                     std::string* fault = nullptr);
    void SetCaption(int32_t handle, const std::string& caption);
    void Unregister(int32_t handle);
    void UnregisterOwner(EventLoop::Owner owner);

    // What a look-up in the registry's folder came to. A folder or an entry that cannot be read
    // (too many open files, no memory) tells neither way: the window may be there, and the
    // caller decides what to do until a later look-up can tell. A folder that is not there
    // holds no windows, and an entry that this user may not read is another user's: none of
    // ours.
    struct Lookup {
        enum class Outcome { Found, NoSuchWindow, Unreadable };
        Outcome outcome = Outcome::NoSuchWindow;
        int32_t handle = 0;            // the window found, else 0
        int error = 0;                 // unreadable: the system's error number
        std::filesystem::path unread;  // and what could not be read
    };

    // The first window whose caption matches (without regard to ASCII case); an empty caption
    // finds nothing.
    Lookup Find(const std::string& caption);
    // The first window of a process, 0 when none (or when the folder cannot be read).
    int32_t FindByProcess(pid_t pid);
    // Whether the window is there; false also while its entry cannot be read.
    bool Exists(int32_t handle);
    std::optional<std::string> CaptionOf(int32_t handle);

    // Queues a message for the window; false when the window is gone.
    bool Post(int32_t handle, int32_t msg, int32_t wParam, int32_t lParam);
    // Delivers a message and waits for the window's answer; nullopt when the window is gone.
    // A window of another process that gives no answer in time answers 0.
    std::optional<int32_t> Send(int32_t handle, int32_t msg, int32_t wParam, int32_t lParam);

    // The abstract socket name at which other processes reach a window.
    std::string SocketName(int32_t handle) const;

    // Makes the folder of the windows when it is missing; why the registry cannot keep its
    // windows there (the path and the reason), empty when it can.
    std::string FolderFault();

    // Takes the named lock of the registry folder: the descriptor that holds it, -1 when
    // another holder has it already, -2 when it cannot be taken (the lock file cannot be opened
    // or locked), with `fault` saying why.
    int TryLock(const std::string& name, std::string& fault);

  private:
    struct Local {
        std::string caption;
        Handler handler;
        EventLoop::Owner owner;
        int listenFd = -1;
    };
    // An accepted connection to a window of this process, with what has arrived of its next
    // line.
    struct Incoming {
        int32_t handle = 0;
        EventLoop::Owner owner = nullptr;  // the window's
        uint64_t serial = 0;  // tells this connection from a later one on the same descriptor
        std::string pending;
        EventLoop::TimerId deadline = 0;  // for the line begun, 0 while none is
    };
    std::filesystem::path InfoPath(int32_t handle) const;
    // A window's entry as a look-up finds it: the caption when the window is there.
    struct Entry {
        Lookup::Outcome outcome = Lookup::Outcome::NoSuchWindow;
        std::string caption;
        int error = 0;  // unreadable: the system's error number
    };
    Entry EntryOf(int32_t handle);
    // The handles of the entries in the folder, in order; `error` gets the system's error
    // number when the folder cannot be read whole (a folder that is not there holds none).
    std::vector<int32_t> ListedHandles(int& error) const;
    // Writes a window's entry; why it cannot be written, empty when it was.
    std::string WriteInfo(int32_t handle, const std::string& caption);
    void OnAccept(int32_t handle);
    void OnIncoming(int fd);
    // Hands one message line of a connection to its window; answers a sent one on the connection.
    void TakeLine(int fd, uint64_t serial, int32_t handle, const std::string& line);
    // Starts the wait for the line begun on a connection, unless it runs already.
    void ArmLineWait(int fd);
    bool StillOpen(int fd, uint64_t serial) const;
    // Stops watching an accepted connection and closes it.
    void DropIncoming(int fd);
    std::optional<int32_t> Deliver(int32_t handle, char kind, int32_t msg, int32_t w, int32_t l);
    // The kept connection to a window of another process, made when there is none; -1 when the
    // window cannot be reached.
    int Connection(int32_t handle, std::chrono::steady_clock::time_point deadline);
    void DropConnection(int32_t handle);
    // Closes the kept connections that their windows have closed (their programs ended).
    void DropClosedConnections();

    EventLoop* loop_;
    std::filesystem::path dir_;
    std::string namespaceTag_;
    int32_t nextSerial_ = 1;
    std::map<int32_t, Local> local_;
    std::map<int, Incoming> incoming_;  // by descriptor
    uint64_t nextIncomingSerial_ = 1;
    std::map<int32_t, int> outgoing_;  // kept connections to windows of other processes, by handle
    Lifetime lifetime_;
};

}  // namespace plat
