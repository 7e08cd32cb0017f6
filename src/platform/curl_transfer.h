#pragma once
// One libcurl transfer driven by the event loop through libcurl's multi interface: the loop
// watches the transfer's sockets and keeps its timeouts as loop timers, so nothing waits on the
// loop's thread. libcurl looks names up in a helper thread of its own and wakes the loop through
// a descriptor; removing a transfer never waits for that thread.
//
// Every transfer has a multi handle of its own. Defaults: http and https only (redirects too),
// no proxy, no signals.
#include <curl/curl.h>

#include <functional>
#include <set>

#include "platform/loop.h"

namespace plat {

class CurlTransfer {
  public:
    CurlTransfer(EventLoop& loop, EventLoop::Owner owner);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // The easy handle, for the options of the transfer; valid until destruction.
    CURL* Easy() const { return easy_; }
    // libcurl's message for the last failure, when it gave one.
    const char* ErrorText() const { return error_; }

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
    void Release();

    EventLoop* loop_;
    EventLoop::Owner owner_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool running_ = false;
    std::function<void(CURLcode)> done_;
    std::set<curl_socket_t> watched_;
    EventLoop::TimerId timer_ = 0;
    char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace plat
