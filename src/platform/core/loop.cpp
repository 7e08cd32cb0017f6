#include "platform/core/loop.h"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <thread>

#include "platform/core/errors.h"

namespace plat {

EventLoop::EventLoop(ClockKind kind)
    : kind_(kind),
      realStart_(std::chrono::steady_clock::now()),
      simWallStart_(std::chrono::system_clock::now()) {
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    random_ = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

EventLoop::~EventLoop() = default;

Millis EventLoop::Now() const {
    if (Simulated()) return simNow_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 realStart_)
        .count();
}

std::chrono::system_clock::time_point EventLoop::WallNow() const {
    if (Simulated()) return simWallStart_ + std::chrono::milliseconds(simNow_);
    return std::chrono::system_clock::now();
}

void EventLoop::SetSimulatedWallClock(std::chrono::system_clock::time_point atNow) {
    simWallStart_ = atNow - std::chrono::milliseconds(simNow_);
}

double EventLoop::SecondsSinceMidnight() const {
    auto now = WallNow();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    if (ms < 0) ms += 1000;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
}

uint32_t EventLoop::TickCount() const {
    return tickBase_ + static_cast<uint32_t>(Now());
}

double EventLoop::Random() {
    double r = random_();
    if (r < 0.0 || r >= 1.0) r = 0.0;
    return r;
}

EventLoop::TimerId EventLoop::ScheduleAt(Millis due, Callback fn, Owner owner) {
    TimerId id = nextTimerId_++;
    auto key = std::make_pair(due, id);
    timers_.emplace(key, Timer{due, id, owner, std::move(fn)});
    timerKeys_[id] = key;
    return id;
}

void EventLoop::Cancel(TimerId id) {
    auto it = timerKeys_.find(id);
    if (it == timerKeys_.end()) return;
    timers_.erase(it->second);
    timerKeys_.erase(it);
}

void EventLoop::WatchFd(int fd, bool wantRead, bool wantWrite, FdCallback fn, Owner owner) {
    Watch w;
    w.wantRead = wantRead;
    w.wantWrite = wantWrite;
    w.owner = owner;
    w.fn = std::make_shared<FdCallback>(std::move(fn));
    watches_[fd] = std::move(w);
}

void EventLoop::UpdateFd(int fd, bool wantRead, bool wantWrite) {
    auto it = watches_.find(fd);
    if (it == watches_.end()) return;
    it->second.wantRead = wantRead;
    it->second.wantWrite = wantWrite;
}

void EventLoop::UnwatchFd(int fd) {
    watches_.erase(fd);
}

void EventLoop::RestFd(int fd, Millis ms) {
    auto it = watches_.find(fd);
    if (it == watches_.end()) return;
    it->second.restUntil = Now() + ms;
    // The loop's wait ends when the rest does.
    ScheduleAt(
        it->second.restUntil, [] {}, it->second.owner);
}

void EventLoop::Post(Callback fn, Owner owner, const Lifetime& poster) {
    posted_.push_back({owner, std::move(fn), poster.Watch()});
}

void EventLoop::CancelOwner(Owner owner) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.owner == owner) {
            timerKeys_.erase(it->second.id);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (it->second.owner == owner) {
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(posted_, [owner](const Posted& p) { return p.owner == owner; });
}

void EventLoop::ReportFailure(Owner owner, const char* what) {
    try {
        if (failureHook_) failureHook_(owner, what);
    } catch (const ProgramEnded&) {
        // The program has ended itself.
    }
}

void EventLoop::Invoke(Owner owner, const Callback& fn) {
    ++depth_;
    try {
        fn();
    } catch (const ProgramEnded&) {
        // The program that owned the handler has shut itself down already.
    } catch (const std::exception& e) {
        if (failureHook_) failureHook_(owner, e.what());
    }
    --depth_;
}

int EventLoop::PollOnce(int timeoutMs) {
    std::vector<pollfd> fds;
    fds.reserve(watches_.size());
    const Millis now = Now();
    for (auto& [fd, w] : watches_) {
        if (w.restUntil > now) continue;
        short ev = 0;
        if (w.wantRead) ev |= POLLIN;
        if (w.wantWrite) ev |= POLLOUT;
        fds.push_back(pollfd{fd, ev, 0});
    }
    if (fds.empty()) {
        if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return 0;
    }
    int n = ::poll(fds.data(), fds.size(), timeoutMs);
    if (n <= 0) return 0;
    int dispatched = 0;
    for (auto& p : fds) {
        if (p.revents == 0) continue;
        auto it = watches_.find(p.fd);
        if (it == watches_.end()) continue;  // removed by an earlier callback
        bool readable = (p.revents & (POLLIN | POLLHUP)) != 0;
        bool writable = (p.revents & POLLOUT) != 0;
        bool failed = (p.revents & (POLLERR | POLLNVAL)) != 0;
        if (!it->second.wantRead && !it->second.wantWrite) continue;
        auto fn = it->second.fn;  // keep alive even if the callback unwatches itself
        Owner owner = it->second.owner;
        Invoke(owner, [&] { (*fn)(readable, writable, failed); });
        ++dispatched;
    }
    return dispatched;
}

void EventLoop::Settle() {
    // Loopback sockets deliver synchronously, so a few non-blocking passes drain what is there;
    // a pass that finds nothing gives the kernel one short moment before giving up.
    bool waited = false;
    for (int i = 0; i < 64; ++i) {
        int n = PollOnce(0) + RunPosted();
        if (n > 0) {
            waited = false;
            continue;
        }
        if (waited || watches_.empty()) break;
        bool pendingWrite = std::any_of(watches_.begin(), watches_.end(),
                                        [](const auto& w) { return w.second.wantWrite; });
        if (!pendingWrite && outsideWaits_ == 0) break;
        waited = true;
        if (PollOnce(1) > 0) waited = false;
    }
}

int EventLoop::RunPosted() {
    int n = 0;
    while (!posted_.empty()) {
        Posted p = std::move(posted_.front());
        posted_.erase(posted_.begin());
        if (p.poster.Gone()) continue;
        Invoke(p.owner, p.fn);
        ++n;
    }
    return n;
}

bool EventLoop::RunOneDueTimer() {
    if (timers_.empty()) return false;
    auto it = timers_.begin();
    if (it->second.due > Now()) return false;
    Timer t = std::move(it->second);
    timerKeys_.erase(t.id);
    timers_.erase(it);
    Invoke(t.owner, t.fn);
    return true;
}

Millis EventLoop::NextDue() const {
    if (timers_.empty()) return INT64_MAX;
    return timers_.begin()->second.due;
}

void EventLoop::RunPump() {
    if (pump_) {
        auto pump = pump_;
        Invoke(nullptr, pump);
    }
}

void EventLoop::SetPump(Callback pump, Millis maxWait) {
    pump_ = std::move(pump);
    pumpMaxWait_ = maxWait;
}

void EventLoop::DoEvents() {
    if (Simulated()) {
        Settle();
    } else {
        PollOnce(0);
        RunPosted();
    }
    RunPump();
    // Timers that are due now; a timer that reschedules itself at Now() runs again next time.
    Millis now = Now();
    std::vector<TimerId> due;
    for (auto& [key, t] : timers_) {
        if (t.due > now) break;
        due.push_back(t.id);
    }
    for (TimerId id : due) {
        auto k = timerKeys_.find(id);
        if (k == timerKeys_.end()) continue;
        auto it = timers_.find(k->second);
        Timer t = std::move(it->second);
        timerKeys_.erase(k);
        timers_.erase(it);
        Invoke(t.owner, t.fn);
    }
}

void EventLoop::WaitYielding(Millis ms) {
    if (ms < 0) ms = 0;
    Millis end = Now() + ms;
    if (Simulated()) {
        for (;;) {
            Settle();
            while (RunOneDueTimer())
                Settle();
            Millis next = NextDue();
            if (next > end) break;
            simNow_ = std::max(simNow_, next);
        }
        simNow_ = std::max(simNow_, end);
        Settle();
        return;
    }
    while (!quit_) {
        Millis now = Now();
        RunPosted();
        while (RunOneDueTimer()) {
        }
        RunPump();
        now = Now();
        if (now >= end) break;
        Millis wait = std::min(end, NextDue()) - now;
        if (pump_) wait = std::min(wait, pumpMaxWait_);
        if (!posted_.empty()) wait = 0;
        PollOnce(static_cast<int>(std::clamp<Millis>(wait, 0, 1000)));
    }
}

void EventLoop::SleepBlocking(Millis ms) {
    if (ms <= 0) return;
    if (Simulated()) {
        simNow_ += ms;
        return;
    }
    // The windows stay presented while the thread sleeps: the presenter runs at its own pace,
    // so what the handler has drawn shows and a window uncovered meanwhile is drawn again. No
    // handler runs: input that arrives is only queued, and timers and posted calls wait for the
    // end of the sleep.
    const Millis end = Now() + ms;
    const bool outer = blocked_;
    blocked_ = true;
    for (;;) {
        RunPump();
        const Millis left = end - Now();
        if (left <= 0) break;
        const Millis step = pump_ ? std::clamp<Millis>(pumpMaxWait_, 1, left) : left;
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
        if (Now() >= end) break;
    }
    blocked_ = outer;
}

int EventLoop::Run() {
    while (!quit_) {
        RunPosted();
        while (!quit_ && RunOneDueTimer()) {
        }
        if (quit_) break;
        RunPump();
        if (quit_) break;
        if (Simulated()) {
            // Nothing drives simulated time from here; a simulated Run only drains what is due.
            Settle();
            if (posted_.empty() && NextDue() > Now()) break;
            continue;
        }
        Millis next = NextDue();
        Millis wait = next == INT64_MAX ? 1000 : next - Now();
        if (pump_) wait = std::min(wait, pumpMaxWait_);
        if (!posted_.empty()) wait = 0;
        PollOnce(static_cast<int>(std::clamp<Millis>(wait, 0, 1000)));
    }
    return quitCode_;
}

void EventLoop::Quit(int code) {
    quit_ = true;
    quitCode_ = code;
}

void EventLoop::Advance(Millis ms) {
    if (!Simulated()) {
        WaitYielding(ms);
        return;
    }
    WaitYielding(ms);
}

}  // namespace plat
