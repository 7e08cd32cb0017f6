/*
 * Runs one libcurl transfer on the event loop through the table of loaded entry points. OnSocket
 * and OnTimeout register what libcurl wants watched, Act feeds the events back, and Finish
 * delivers the result. Without the library or a handle the object still works: Start posts a
 * failure that takes the same way through Finish, so callers need no separate case.
 */
#include "platform/net/curl_transfer.h"

#include <optional>

namespace plat {

CurlTransfer::CurlTransfer(EventLoop& loop, EventLoop::Owner owner)
    : curl_(Curl()), loop_(&loop), owner_(owner) {
    if (!curl_) return;
    multi_ = curl_->multi_init();
    easy_ = curl_->easy_init();
    // No options are set if either handle is missing; the destructor frees the one that was made.
    if (!multi_ || !easy_) return;
    curl_->multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlTransfer::OnSocket);
    curl_->multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_->multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlTransfer::OnTimeout);
    curl_->multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    Set(CURLOPT_NOSIGNAL, 1L);
    // Removing a transfer whose name is still being looked up leaves the look-up thread to
    // finish by itself instead of waiting for it.
    Set(CURLOPT_QUICK_EXIT, 1L);
    Set(CURLOPT_PROXY, "");
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_ERRORBUFFER, error_);
}

CurlTransfer::~CurlTransfer() {
    Stop();
    if (easy_) curl_->easy_cleanup(easy_);
    if (multi_) curl_->multi_cleanup(multi_);
    // Multi cleanup may have called OnSocket or OnTimeout again, so their watches and timer are
    // removed here.
    Release();
}

// Gives 0 when there is no handle or no response has arrived.
long CurlTransfer::ResponseCode() const {
    long status = 0;
    if (easy_) curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string CurlTransfer::Describe(CURLcode result) const {
    if (!curl_) return "libcurl cannot be loaded";
    std::string text = curl_->easy_strerror(result);
    // libcurl's general text comes first, then the particular message if this transfer left one.
    if (error_[0] != 0) text += std::string(": ") + error_;
    return text;
}

void CurlTransfer::Start(std::function<void(CURLcode)> done) {
    Stop();
    done_ = std::move(done);
    // Cleared so that Describe does not add the message of an earlier run.
    error_[0] = 0;
    running_ = true;
    if (!multi_ || !easy_) {
        // Posted to keep the callback out of Start. running_ is already true, so Finish accepts
        // it, while a Stop in between makes it do nothing.
        loop_->Post([this] { Finish(CURLE_FAILED_INIT); }, owner_, lifetime_);
        return;
    }
    // libcurl asks for its first timeout from here; the work starts when that timer runs.
    curl_->multi_add_handle(multi_, easy_);
}

void CurlTransfer::Stop() {
    done_ = nullptr;
    if (running_) {
        running_ = false;
        // A start without handles also sets running_, hence the check.
        if (multi_ && easy_) curl_->multi_remove_handle(multi_, easy_);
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
            // Readable and failed together give CURL_CSELECT_IN | CURL_CSELECT_ERR.
            int events = (readable ? CURL_CSELECT_IN : 0) | (writable ? CURL_CSELECT_OUT : 0) |
                         (failed ? CURL_CSELECT_ERR : 0);
            t->Act(fd, events);
        },
        t->owner_);
    // libcurl calls again for the same descriptor when its direction changes; the set then stays
    // as it is.
    t->watched_.insert(fd);
    return 0;
}

int CurlTransfer::OnTimeout(CURLM*, long ms, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    // libcurl has one timeout per multi handle, so a new value replaces the old.
    if (t->timer_ != 0) {
        t->loop_->Cancel(t->timer_);
        t->timer_ = 0;
    }
    if (ms < 0) return 0;
    t->timer_ = t->loop_->ScheduleAt(
        t->loop_->Now() + ms,
        [t] {
            // Zeroed before Act, since libcurl may set the next timer inside it.
            t->timer_ = 0;
            t->Act(CURL_SOCKET_TIMEOUT, 0);
        },
        t->owner_);
    return 0;
}

void CurlTransfer::Act(curl_socket_t fd, int events) {
    if (!running_) return;
    int stillRunning = 0;
    curl_->multi_socket_action(multi_, fd, events, &stillRunning);
    std::optional<CURLcode> result;
    int left = 0;
    while (CURLMsg* m = curl_->multi_info_read(multi_, &left)) {
        // The code is copied out because the message does not outlive the removal of the handle in
        // Stop.
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy_) result = m->data.result;
    }
    if (result) Finish(*result);
}

void CurlTransfer::Finish(CURLcode result) {
    if (!running_) return;
    // Stop clears done_, so the callback is moved to a local first. Stopping before the call also
    // lets the callee start this transfer again.
    std::function<void(CURLcode)> done = std::move(done_);
    Stop();
    // The callee may destroy this transfer: nothing of it is touched afterwards.
    if (done) done(result);
}

}  // namespace plat
