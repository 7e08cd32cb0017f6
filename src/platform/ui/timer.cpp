#include "platform/ui/timer.h"

#include <algorithm>

#include "platform/core/app.h"
#include "platform/ui/form.h"

namespace plat {

Timer::Timer(Form& form, std::string name)
    : app_(&form.GetApp()), form_(&form), name_(std::move(name)) {
    form_->AddUnloadHook(this);
}

Timer::Timer(App& app, std::string name) : app_(&app), name_(std::move(name)) {}

Timer::~Timer() {
    Disarm();
    if (form_) form_->RemoveUnloadHook(this);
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
        loop.Now() + std::max(interval_, kTimerFloorMs), [this] { Fire(); }, app_);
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
    if (running_ || !OnTimer) return;  // a wait inside the handler let this tick come round again
    // The handler may destroy this timer: it is moved out of the timer for the call, and once
    // the timer has gone nothing of it is touched.
    running_ = true;
    struct Restore {
        Timer& timer;
        Lifetime::Witness witness;
        std::function<void()> handler;
        ~Restore() {
            if (witness.Gone()) return;
            timer.running_ = false;
            if (!timer.OnTimer) timer.OnTimer = std::move(handler);
        }
    } restore{*this, lifetime_.Watch(), std::move(OnTimer)};
    OnTimer = nullptr;
    restore.handler();
}

}  // namespace plat
