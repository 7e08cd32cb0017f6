#pragma once
// A timer control: while enabled with a non-zero interval it raises its tick every interval
// milliseconds. Switching it on, or changing its interval, starts a fresh interval. A timer
// switched off inside its own tick stays off; a tick never re-enters itself. A timer on a form
// stops when the form unloads, and a tick may destroy its own timer. Like the system's window
// timers, no tick comes sooner than kTimerFloorMs after the last: a shorter interval is kept as
// set but ticks at that floor.
#include <functional>
#include <string>

#include "platform/core/lifetime.h"
#include "platform/core/loop.h"
#include "platform/ui/unload_hook.h"

namespace plat {

class App;
class Form;

constexpr int kTimerFloorMs = 10;

class Timer final : private UnloadHook {
  public:
    // A timer placed on a form; the form must outlive it (as a member of the form does).
    Timer(Form& form, std::string name);
    // A timer of the program that sits on no form.
    Timer(App& app, std::string name);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& Name() const { return name_; }
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    std::function<void()> OnTimer;

  private:
    void FormUnloaded() override { SetEnabled(false); }
    void Arm();
    void Disarm();
    void Fire();

    App* app_;
    Form* form_ = nullptr;
    std::string name_;
    int interval_ = 0;
    bool enabled_ = false;
    bool running_ = false;
    EventLoop::TimerId pending_ = 0;
    Lifetime lifetime_;
};

}  // namespace plat
