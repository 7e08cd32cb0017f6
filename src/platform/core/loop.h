#pragma once
// The one event loop of the program: timers, file descriptors (sockets, the window registry) and
// posted calls, dispatched one at a time on the one thread.
//
// Two clocks: the real clock, where the loop blocks in poll() until the next deadline, and the
// simulated clock of the tests, where time moves only when the test advances it (or a blocking
// sleep or a yielding wait inside a handler moves it). Sockets are real in both modes; under the
// simulated clock they are polled without blocking at every step.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/lifetime.h"

namespace plat {

using Millis = int64_t;

class EventLoop {
  public:
    enum class ClockKind { Real, Simulated };
    using Owner = const void*;
    using TimerId = uint64_t;
    using Callback = std::function<void()>;
    using FdCallback = std::function<void(bool readable, bool writable, bool failed)>;

    explicit EventLoop(ClockKind kind);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    bool Simulated() const { return kind_ == ClockKind::Simulated; }

    // Monotonic milliseconds since the loop was made.
    Millis Now() const;
    // Wall-clock time. Under the simulated clock it is a settable start plus Now().
    std::chrono::system_clock::time_point WallNow() const;
    void SetSimulatedWallClock(std::chrono::system_clock::time_point atNow);
    // Local time of day in seconds since midnight, with fractions.
    double SecondsSinceMidnight() const;
    // A 32-bit millisecond counter that wraps, like the system tick count.
    uint32_t TickCount() const;
    void SetTickBase(uint32_t base) { tickBase_ = base; }

    // Uniform random number in [0, 1). The generator can be replaced by tests.
    double Random();
    void SetRandomSource(std::function<double()> source) { random_ = std::move(source); }

    // One-shot timer at an absolute time of Now().
    TimerId ScheduleAt(Millis due, Callback fn, Owner owner);
    void Cancel(TimerId id);

    // Watch a file descriptor. The callback runs when it is readable, writable or in error.
    void WatchFd(int fd, bool wantRead, bool wantWrite, FdCallback fn, Owner owner);
    void UpdateFd(int fd, bool wantRead, bool wantWrite);
    void UnwatchFd(int fd);
    // Leaves a watched descriptor out of the polls for ms milliseconds: one that is ready but
    // cannot be served for now (a listening socket while no descriptor is free for the
    // connection) would otherwise wake the loop at every pass.
    void RestFd(int fd, Millis ms);

    // Run fn on the loop as a separate event, after the current one. The call belongs to the
    // object that posted it: it is dropped if that object has gone by then.
    void Post(Callback fn, Owner owner, const Lifetime& poster);

    // Drop every timer, watch and posted call of an owner (a program that has ended).
    void CancelOwner(Owner owner);

    // Run what is ready now without waiting and without moving simulated time.
    void DoEvents();
    // Run events until ms milliseconds have passed. Under the simulated clock time moves to
    // each due timer in turn and then to the end of the wait.
    void WaitYielding(Millis ms);
    // Block for ms milliseconds; no handler runs meanwhile. Under the real clock the presenter
    // keeps presenting the windows at its pace (input it takes is queued for later).
    void SleepBlocking(Millis ms);
    // Whether the thread is inside a blocking sleep.
    bool Blocked() const { return blocked_; }

    // Real clock: run until Quit. Returns the code given to Quit.
    int Run();
    void Quit(int code);
    bool QuitRequested() const { return quit_; }

    // Simulated clock: move time forward by ms, running every event on the way in order.
    void Advance(Millis ms);

    // An answer is due from outside the loop (a helper thread of a library, which signals
    // through a descriptor). Under the simulated clock, settling then gives it a moment, as it
    // does for bytes still being sent. Every begin is matched by an end.
    void BeginOutsideWait() { ++outsideWaits_; }
    void EndOutsideWait() { --outsideWaits_; }

    // Presenter hook, run at every turn of the loop; while set, a real-clock wait blocks at most
    // maxWait milliseconds so that window events are taken promptly.
    void SetPump(Callback pump, Millis maxWait);

    // A handler that ends its program throws ProgramEnded; a handler that fails with an
    // uncaught run-time error reaches this hook with the owner and the message.
    void SetFailureHook(std::function<void(Owner, const char* what)> hook) {
        failureHook_ = std::move(hook);
    }
    // A failure met outside every handler that the program cannot go on from (the display's
    // connection lost inside a library) reaches the same hook.
    void ReportFailure(Owner owner, const char* what);

    // Number of pending timers (for tests and idle checks).
    size_t PendingTimers() const { return timers_.size(); }

  private:
    struct Timer {
        Millis due;
        TimerId id;
        Owner owner;
        Callback fn;
    };
    struct Watch {
        bool wantRead = false;
        bool wantWrite = false;
        Owner owner = nullptr;
        std::shared_ptr<FdCallback> fn;
        Millis restUntil = 0;  // not polled before this time
    };
    struct Posted {
        Owner owner;
        Callback fn;
        Lifetime::Witness poster;
    };

    void Invoke(Owner owner, const Callback& fn);
    // Poll descriptors with the given timeout and dispatch; returns events dispatched.
    int PollOnce(int timeoutMs);
    // Under the simulated clock: dispatch socket events until none are ready.
    void Settle();
    int RunPosted();
    bool RunOneDueTimer();
    Millis NextDue() const;
    void RunPump();

    ClockKind kind_;
    std::chrono::steady_clock::time_point realStart_;
    Millis simNow_ = 0;
    std::chrono::system_clock::time_point simWallStart_;
    uint32_t tickBase_ = 0;
    std::function<double()> random_;

    TimerId nextTimerId_ = 1;
    std::multimap<std::pair<Millis, TimerId>, Timer> timers_;
    std::map<TimerId, std::pair<Millis, TimerId>> timerKeys_;
    std::map<int, Watch> watches_;
    std::vector<Posted> posted_;
    int outsideWaits_ = 0;

    Callback pump_;
    Millis pumpMaxWait_ = 10;
    std::function<void(Owner, const char*)> failureHook_;
    bool blocked_ = false;
    bool quit_ = false;
    int quitCode_ = 0;
    int depth_ = 0;
};

}  // namespace plat
