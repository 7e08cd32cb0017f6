#pragma once
// The quick-phrase window: text phrases in List1, voice phrases in List2.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class HuifuForm : public plat::Form {
  public:
    explicit HuifuForm(plat::App& app) : Form(app, "huifu") {
        Add(List1);
        Add(List2);
    }
    plat::ListBox List1{"List1"};
    plat::ListBox List2{"List2"};
};
