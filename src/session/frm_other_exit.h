#pragma once
// The notice that another player has left or that the gold does not cover the table; the
// dispatcher writes the text into Label1 before it shows the window.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class FrmOtherExit : public plat::Form {
  public:
    explicit FrmOtherExit(plat::App& app);

    plat::Label Label1{"Label1"};
    plat::Image imgOK{"imgOK"};
    plat::Image imgCancel{"imgCancel"};
};

struct Client;

// Shows the window with the text, topmost and centred over the table window; it does not wait.
void ShowOtherExitNotice(Client& c, const std::string& text);

namespace frmOtherExit {
void Form_Load(Client& c);
// Leave the table.
void imgOK_Click(Client& c);
// Stay at the table view.
void imgCancel_Click(Client& c);
}  // namespace frmOtherExit
