#pragma once
// The win-animation player of the table window. It reports whether an animation is running
// through Action (0 stopped, 1 running, 2 paused).
#include <string>
#include <utility>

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
    // The animation it holds; an empty picture for none.
    const plat::Picture& AnimatedGIF() const { return gif_; }
    void SetAnimatedGIF(plat::Picture p) {
        gif_ = std::move(p);
        Touch();
    }

  private:
    int action_ = 0;
    plat::Picture gif_;
};
