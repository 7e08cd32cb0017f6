#pragma once
// Downloads an http:// or https:// address into memory without blocking the event loop, through
// libcurl's multi interface driven by the loop: redirects are followed, chunked replies read,
// names looked up off the loop's thread, and certificates checked. The result arrives through a
// callback.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/loop.h"
#include "platform/net/curl_transfer.h"

namespace plat {

struct HttpResponse {
    bool ok = false;  // a complete response with a 2xx status arrived
    int status = 0;   // the status code of the last response, 0 when none arrived
    std::vector<uint8_t> body;
    std::string error;  // why it failed, for traces
};

struct HttpFetchOptions {
    Millis timeout = 30000;              // for the whole download, redirects included
    size_t maxBytes = size_t{64} << 20;  // a larger response fails
    // Certificates (PEM) that https servers are checked against in place of the system's
    // store; empty: the system's. Servers are always checked.
    std::filesystem::path trustedCertificates;
};

class HttpFetch {
  public:
    using Callback = std::function<void(HttpResponse)>;

    // Starts a GET. The callback runs exactly once, from the loop and never inside Start,
    // unless the download is cancelled or destroyed first; it may destroy the download.
    // nullptr when the address is not an http:// or https:// address; nothing is called then.
    static std::unique_ptr<HttpFetch> Start(EventLoop& loop, EventLoop::Owner owner,
                                            const std::string& url, Callback done,
                                            HttpFetchOptions options = {});

  private:
    struct Key {};  // only Start makes a download

  public:
    HttpFetch(Key, EventLoop& loop, EventLoop::Owner owner, const std::string& url, Callback done,
              HttpFetchOptions options);
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    // Stops the download; the callback is not called.
    void Cancel();
    bool Finished() const { return finished_; }

  private:
    static size_t Write(char* data, size_t size, size_t count, void* self);
    void Transferred(CURLcode result);
    void Finish(HttpResponse response);

    EventLoop* loop_;
    std::string url_;
    Callback done_;
    HttpFetchOptions options_;
    CurlTransfer transfer_;
    std::vector<uint8_t> body_;
    bool tooLarge_ = false;
    bool finished_ = false;
    EventLoop::TimerId timer_ = 0;
};

}  // namespace plat
