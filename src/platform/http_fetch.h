#pragma once
// Downloads a plain http:// address into memory without blocking the event loop: the socket is
// watched by the loop, and the result arrives through a callback. Names are resolved with the
// system resolver (numeric addresses need no lookup).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop.h"

namespace plat {

struct HttpUrl {
    std::string host;
    uint16_t port = 80;
    std::string path = "/";
};

// Splits an "http://host[:port][/path]" address (scheme in any letter case); nullopt for
// anything else.
std::optional<HttpUrl> ParseHttpUrl(const std::string& url);

struct HttpResponse {
    bool ok = false;  // a complete response with a 2xx status arrived
    int status = 0;   // the status code, 0 when no status line arrived
    std::vector<uint8_t> body;
    std::string error;  // why it failed, for traces
};

struct HttpFetchOptions {
    Millis timeout = 30000;              // for the whole download
    size_t maxBytes = size_t{64} << 20;  // a larger response fails
};

class HttpFetch {
  public:
    using Callback = std::function<void(HttpResponse)>;

    // Starts a GET. The callback runs exactly once, from the loop and never inside Start,
    // unless the download is cancelled or destroyed first. nullptr when the address is not a
    // plain http:// address; nothing is called then.
    static std::unique_ptr<HttpFetch> Start(EventLoop& loop, const std::string& url, Callback done,
                                            HttpFetchOptions options = {});

  private:
    struct Key {};  // only Start makes a download

  public:
    HttpFetch(Key, EventLoop& loop, HttpUrl url, Callback done, HttpFetchOptions options);
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    // Stops the download; the callback is not called.
    void Cancel();
    bool Finished() const { return finished_; }

  private:
    void Begin();
    void OnSocket(bool readable, bool writable, bool failed);
    void SendSome();
    void ReceiveSome();
    // Looks at what has arrived; finishes when the response is complete.
    void CheckComplete(bool closed);
    void Fail(const std::string& why);
    void Finish(HttpResponse response);
    void Release();

    EventLoop* loop_;
    HttpUrl url_;
    Callback done_;
    HttpFetchOptions options_;
    int fd_ = -1;
    bool connected_ = false;
    bool finished_ = false;
    std::string request_;
    size_t sent_ = 0;
    std::vector<uint8_t> received_;
    EventLoop::TimerId timer_ = 0;
};

}  // namespace plat
