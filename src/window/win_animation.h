#pragma once
// The win-animation player of the table window. It reports whether an animation is running
// through Action (0 stopped, 1 running, 2 paused).
#include <string>

#include "platform/controls.h"

class WinAnimation : public plat::Control {
  public:
    explicit WinAnimation(std::string name) : Control(plat::ControlKind::Custom, std::move(name)) {}
    std::unique_ptr<plat::Control> CloneHidden() const override {
        auto p = std::make_unique<WinAnimation>(Name());
        CopyPropertiesTo(*p);
        return p;
    }
    int Action() const { return action_; }
    void SetAction(int a) { action_ = a; }

  private:
    int action_ = 0;
};
