#pragma once
// A timer control: while enabled with a non-zero interval it raises its tick every interval
// milliseconds. Switching it on, or changing its interval, starts a fresh interval. A timer
// switched off inside its own tick stays off; a tick never re-enters itself.
#include <functional>
#include <string>

#include "platform/loop.h"

namespace plat {

class App;

class Timer {
  public:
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
    void Arm();
    void Disarm();
    void Fire();

    App* app_;
    std::string name_;
    int interval_ = 0;
    bool enabled_ = false;
    bool running_ = false;
    EventLoop::TimerId pending_ = 0;
};

}  // namespace plat
