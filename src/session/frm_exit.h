#pragma once
// The leave confirmation: "您真的要退出吗？" with an OK and a Cancel button, and the warning
// about leaving a running hand. Loaded when the player asks to leave, unloaded after use.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class FrmExit : public plat::Form {
  public:
    explicit FrmExit(plat::App& app);

    plat::Label Label2{"Label2"};
    plat::Label Label1{"Label1"};
    plat::Image pbCloseMe{"pbCloseMe"};
    plat::Image pbCancel{"pbCancel"};
};
