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

struct Client;

// Places the dialog over the main window, with its warning shown only during a running hand
// outside spectator mode, and shows it.
void ShowExitDialog(Client& c);

namespace frmExit {
void Form_Load(Client& c);
// Leave the table.
void pbCloseMe_Click(Client& c);
// Stay.
void pbCancel_Click(Client& c);
}  // namespace frmExit
