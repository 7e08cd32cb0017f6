#include "platform/timer.h"

#include "platform/app.h"

namespace plat {

Timer::Timer(App& app, std::string name) : app_(&app), name_(std::move(name)) {}

Timer::~Timer() {
    Disarm();
}

void Timer::SetInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    Disarm();
    if (enabled_) Arm();
}

void Timer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Disarm();
    if (enabled_) Arm();
}

void Timer::Arm() {
    if (interval_ <= 0 || app_->Ended()) return;
    EventLoop& loop = app_->Loop();
    pending_ = loop.ScheduleAt(
        loop.Now() + interval_, [this] { Fire(); }, app_);
}

void Timer::Disarm() {
    if (pending_ != 0) {
        app_->Loop().Cancel(pending_);
        pending_ = 0;
    }
}

void Timer::Fire() {
    pending_ = 0;
    if (!enabled_) return;
    // The next tick is due one interval after this one, whatever the handler does; a handler
    // that switches the timer off or on again replaces it.
    Arm();
    if (running_) return;  // a wait inside the handler let this tick come round again
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    if (OnTimer) OnTimer();
}

}  // namespace plat
