#pragma once
// Top-level windows that other programs can find by caption and send messages to.
//
// Every registered window owns a listening Unix-domain socket (in the abstract namespace) and a
// small file in the registry folder naming its process and caption. Finding a window reads the
// files; posting connects and writes one line; sending waits for the reply line. Windows of this
// process are reached directly, without a socket, as a window thread reaches its own windows.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/lifetime.h"
#include "platform/loop.h"

namespace plat {

class WindowRegistry {
  public:
    // `sent` tells a sent message (the sender waits for the answer) from a posted one.
    using Handler =
        std::function<int32_t(int32_t msg, int32_t wParam, int32_t lParam, bool sent)>;

    WindowRegistry(EventLoop& loop, std::filesystem::path dir);
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    // Registers a window; returns its handle (never 0).
    int32_t Register(const std::string& caption, Handler handler, EventLoop::Owner owner);
    void SetCaption(int32_t handle, const std::string& caption);
    void Unregister(int32_t handle);
    void UnregisterOwner(EventLoop::Owner owner);

    // The first window whose caption matches (without regard to ASCII case), 0 when none; an
    // empty caption finds nothing.
    int32_t Find(const std::string& caption);
    // The first window of a process, 0 when none.
    int32_t FindByProcess(pid_t pid);
    bool Exists(int32_t handle);
    std::optional<std::string> CaptionOf(int32_t handle);

    // Queues a message for the window; false when the window is gone.
    bool Post(int32_t handle, int32_t msg, int32_t wParam, int32_t lParam);
    // Delivers a message and waits for the window's answer; nullopt when the window is gone.
    std::optional<int32_t> Send(int32_t handle, int32_t msg, int32_t wParam, int32_t lParam);

    // Takes the named lock of the registry folder: the descriptor that holds it, -1 when
    // another holder has it already, -2 when the lock file cannot be opened.
    int TryLock(const std::string& name);

  private:
    struct Local {
        std::string caption;
        Handler handler;
        EventLoop::Owner owner;
        int listenFd = -1;
    };
    std::filesystem::path InfoPath(int32_t handle) const;
    std::string SocketName(int32_t handle) const;
    void WriteInfo(int32_t handle, const std::string& caption);
    void OnAccept(int32_t handle);
    std::optional<int32_t> Deliver(int32_t handle, char kind, int32_t msg, int32_t w, int32_t l);

    EventLoop* loop_;
    std::filesystem::path dir_;
    std::string namespaceTag_;
    int32_t nextSerial_ = 1;
    std::map<int32_t, Local> local_;
    Lifetime lifetime_;
};

}  // namespace plat
