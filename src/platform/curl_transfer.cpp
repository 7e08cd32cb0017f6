/*
 * Runs one libcurl transfer on the event loop. libcurl's callbacks turn its wishes into descriptor
 * watches and a single timer; when one fires, Act passes the event to libcurl, which may call
 * those callbacks again. Act then looks for the result, stops the transfer and reports it. Watches
 * and timer hold a bare pointer to the object, so Release must take them out of the loop before
 * the object goes.
 */
#include "platform/curl_transfer.h"

#include <optional>

namespace plat {

CurlTransfer::CurlTransfer(EventLoop& loop, EventLoop::Owner owner) : loop_(&loop), owner_(owner) {
    // libcurl's one-time set-up; since 7.84 it is safe to run from any thread.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlTransfer::OnSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlTransfer::OnTimeout);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // Removing a transfer whose name is still being looked up leaves the look-up thread to
    // finish by itself instead of waiting for it.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROXY, "");
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
}

CurlTransfer::~CurlTransfer() {
    // The easy handle has to leave the multi handle before either is cleaned up.
    Stop();
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    // Cleaning up the multi handle may close kept connections and call OnSocket again, so the
    // watches are dropped once more.
    Release();
}

void CurlTransfer::Start(std::function<void(CURLcode)> done) {
    Stop();
    done_ = std::move(done);
    error_[0] = 0;
    running_ = true;
    // libcurl asks for its first timeout from here; the work starts when that timer runs.
    curl_multi_add_handle(multi_, easy_);
}

void CurlTransfer::Stop() {
    done_ = nullptr;
    if (running_) {
        running_ = false;
        curl_multi_remove_handle(multi_, easy_);
    }
    Release();
}

void CurlTransfer::Release() {
    for (curl_socket_t fd : watched_)
        loop_->UnwatchFd(fd);
    watched_.clear();
    if (timer_ != 0) {
        loop_->Cancel(timer_);
        timer_ = 0;
    }
}

int CurlTransfer::OnSocket(CURL*, curl_socket_t fd, int what, void* self, void*) {
    auto* t = static_cast<CurlTransfer*>(self);
    if (what == CURL_POLL_REMOVE) {
        t->loop_->UnwatchFd(fd);
        t->watched_.erase(fd);
        return 0;
    }
    bool read = (what & CURL_POLL_IN) != 0;
    bool write = (what & CURL_POLL_OUT) != 0;
    t->loop_->WatchFd(
        fd, read, write,
        [t, fd](bool readable, bool writable, bool failed) {
            int events = (readable ? CURL_CSELECT_IN : 0) | (writable ? CURL_CSELECT_OUT : 0) |
                         (failed ? CURL_CSELECT_ERR : 0);
            t->Act(fd, events);
        },
        t->owner_);
    t->watched_.insert(fd);
    return 0;
}

int CurlTransfer::OnTimeout(CURLM*, long ms, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    if (t->timer_ != 0) {
        t->loop_->Cancel(t->timer_);
        t->timer_ = 0;
    }
    // libcurl passes -1 to have no timer. 0 means at once, but still goes through the loop,
    // because libcurl must not be entered again from its own callback.
    if (ms < 0) return 0;
    t->timer_ = t->loop_->ScheduleAt(
        t->loop_->Now() + ms,
        [t] {
            // The id is spent. It is forgotten before Act, where libcurl may ask for a new timer
            // and OnTimeout would otherwise cancel the old one.
            t->timer_ = 0;
            t->Act(CURL_SOCKET_TIMEOUT, 0);
        },
        t->owner_);
    return 0;
}

void CurlTransfer::Act(curl_socket_t fd, int events) {
    if (!running_) return;
    int stillRunning = 0;
    curl_multi_socket_action(multi_, fd, events, &stillRunning);
    std::optional<CURLcode> result;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy_) result = m->data.result;
    }
    if (!result) return;
    // Taken out before Stop, which clears done_.
    std::function<void(CURLcode)> done = std::move(done_);
    Stop();
    // The callee may destroy this transfer: nothing of it is touched afterwards.
    if (done) done(*result);
}

}  // namespace plat
