#pragma once
// The notice that another player has left or that the gold does not cover the table; the
// dispatcher writes the text into Label1 before it shows the window.

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class FrmOtherExit : public plat::Form {
  public:
    explicit FrmOtherExit(plat::App& app);

    plat::Label Label1{"Label1"};
    plat::Image imgOK{"imgOK"};
    plat::Image imgCancel{"imgCancel"};
};
