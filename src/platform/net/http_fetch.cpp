/*
 * Runs one download as a race between a CurlTransfer and a timer of the loop. Start turns away
 * addresses that are not http or https; the constructor then sets the options, arms the timer and
 * starts the transfer. Write gathers the body as it arrives, and either Transferred or the timer
 * builds the response. Both end in Finish, which lets one result through and drops the callback,
 * while Cancel closes both ways without calling it.
 */
#include "platform/net/http_fetch.h"

#include <strings.h>

namespace plat {
namespace {

// Whether url is a well-formed http:// or https:// address.
bool FetchableUrl(const std::string& url) {
    const CurlLibrary* curl = Curl();
    if (!curl) {
        // Without libcurl the download fails later, as an event of its own.
        return strncasecmp(url.c_str(), "http://", 7) == 0 ||
               strncasecmp(url.c_str(), "https://", 8) == 0;
    }
    CURLU* parsed = curl->url();
    bool ok = false;
    // With no flags the parser guesses no scheme, so "example.com/a" is refused rather than taken
    // as http.
    if (parsed && curl->url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (curl->url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
            ok = strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0;
        }
        curl->free(scheme);
    }
    if (parsed) curl->url_cleanup(parsed);
    return ok;
}

}  // namespace

std::unique_ptr<HttpFetch> HttpFetch::Start(EventLoop& loop, EventLoop::Owner owner,
                                            const std::string& url, Callback done,
                                            HttpFetchOptions options) {
    if (!FetchableUrl(url)) return nullptr;
    return std::make_unique<HttpFetch>(Key{}, loop, owner, url, std::move(done),
                                       std::move(options));
}

HttpFetch::HttpFetch(Key, EventLoop& loop, EventLoop::Owner owner, const std::string& url,
                     Callback done, HttpFetchOptions options)
    : loop_(&loop),
      url_(url),
      done_(std::move(done)),
      options_(std::move(options)),
      transfer_(loop, owner) {
    transfer_.Set(CURLOPT_URL, url_.c_str());
    transfer_.Set(CURLOPT_FOLLOWLOCATION, 1L);
    transfer_.Set(CURLOPT_MAXREDIRS, 10L);
    // This turns away a reply that announces too great a length. A chunked reply announces none,
    // so Write counts the bytes as well.
    transfer_.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
    transfer_.Set(CURLOPT_WRITEFUNCTION, &HttpFetch::Write);
    transfer_.Set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    if (!options_.trustedCertificates.empty()) {
        // The file name is copied by libcurl.
        transfer_.Set(CURLOPT_CAINFO, options_.trustedCertificates.c_str());
        // Without this, a default certificate directory built into libcurl could still be
        // consulted beside the given file.
        transfer_.Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    // The whole download has a limit on the loop's clock (libcurl's own would run on the real
    // one).
    timer_ = loop_->ScheduleAt(
        loop_->Now() + options_.timeout,
        [this] {
            // The timer has fired, so its id is cleared first and Finish has nothing to cancel.
            timer_ = 0;
            transfer_.Stop();
            HttpResponse response;
            response.error = "timed out";
            Finish(std::move(response));
        },
        owner);
    transfer_.Start([this](CURLcode result) { Transferred(result); });
}

HttpFetch::~HttpFetch() {
    // body_ is declared after transfer_ and so is destroyed before it; the transfer must be
    // stopped while the buffer Write fills still exists.
    Cancel();
}

void HttpFetch::Cancel() {
    transfer_.Stop();
    if (timer_ != 0) {
        loop_->Cancel(timer_);
        timer_ = 0;
    }
    finished_ = true;
    done_ = nullptr;
}

size_t HttpFetch::Write(char* data, size_t size, size_t count, void* self) {
    auto* f = static_cast<HttpFetch*>(self);
    size_t n = size * count;
    // A body of exactly maxBytes passes. With the default 67108864, a chunk of 1000 bytes after
    // 67108000 would make 67109000 and is refused whole; tooLarge_ then tells Transferred why
    // libcurl reports a write error.
    if (f->body_.size() + n > f->options_.maxBytes) {
        f->tooLarge_ = true;
        return 0;  // libcurl stops the transfer
    }
    f->body_.insert(f->body_.end(), data, data + n);
    return n;
}

void HttpFetch::Transferred(CURLcode result) {
    HttpResponse response;
    long status = transfer_.ResponseCode();
    response.status = static_cast<int>(status);
    // CURLE_OK means only that a reply arrived whole: a 404 comes here too and gives ok false, the
    // error "status 404" and the server's body.
    if (result == CURLE_OK) {
        response.ok = status >= 200 && status < 300;
        if (!response.ok) response.error = "status " + std::to_string(status);
        response.body = std::move(body_);
    } else if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "response too large";
    } else {
        response.error = transfer_.Describe(result);
    }
    Finish(std::move(response));
}

void HttpFetch::Finish(HttpResponse response) {
    if (finished_) return;
    finished_ = true;
    if (timer_ != 0) {
        loop_->Cancel(timer_);
        timer_ = 0;
    }
    Callback done = std::move(done_);
    done_ = nullptr;
    // The callback may destroy this object: nothing of it is touched afterwards.
    if (done) done(std::move(response));
}

}  // namespace plat
