#pragma once
// One libcurl transfer driven by the event loop through libcurl's multi interface: the loop
// watches the transfer's sockets and keeps its timeouts as loop timers, so nothing waits on the
// loop's thread. libcurl looks names up in a helper thread of its own and wakes the loop through
// a descriptor; removing a transfer never waits for that thread.
//
// Every transfer has a multi handle of its own. Defaults: http and https only (redirects too),
// no proxy, no signals. Without libcurl every transfer fails.
#include <functional>
#include <set>
#include <string>

#include "platform/core/lifetime.h"
#include "platform/core/loop.h"
#include "platform/net/curl_library.h"

namespace plat {

class CurlTransfer {
  public:
    CurlTransfer(EventLoop& loop, EventLoop::Owner owner);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Sets an option of the transfer (a long, a pointer or a callback, as the option takes).
    template <class T>
    void Set(CURLoption option, T value) {
        if (easy_) curl_->easy_setopt(easy_, option, value);
    }
    // The status code of the last response, 0 when none arrived.
    long ResponseCode() const;
    // Why a transfer failed, in words.
    std::string Describe(CURLcode result) const;

    // Starts the transfer. `done` runs once with libcurl's result, from the loop and never
    // inside Start, unless the transfer is stopped or destroyed first; it may destroy the
    // transfer.
    void Start(std::function<void(CURLcode)> done);
    // Stops the transfer; `done` is not called.
    void Stop();

  private:
    static int OnSocket(CURL* easy, curl_socket_t fd, int what, void* self, void* socketData);
    static int OnTimeout(CURLM* multi, long ms, void* self);
    void Act(curl_socket_t fd, int events);
    void Finish(CURLcode result);
    void Release();

    const CurlLibrary* curl_;
    EventLoop* loop_;
    EventLoop::Owner owner_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool running_ = false;
    std::function<void(CURLcode)> done_;
    std::set<curl_socket_t> watched_;
    EventLoop::TimerId timer_ = 0;
    char error_[CURL_ERROR_SIZE] = {};
    Lifetime lifetime_;
};

}  // namespace plat
