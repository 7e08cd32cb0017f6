#pragma once
// A window system that only notes which windows it was asked to move with the mouse.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/presenter.h"

namespace test {

class MovingPresenter : public plat::Presenter {
  public:
    void Pump() override {}
    bool Screenshot(const std::filesystem::path&) override { return false; }
    void BeginMove(plat::Form& form) override { moved.push_back(form.Name()); }
    std::vector<std::string> moved;
};

}  // namespace test
