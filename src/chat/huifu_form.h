#pragma once
// The quick-phrase window: text phrases in List1, voice phrases in List2 (one of them shows at a
// time), read once from chat.ini when the window is first used; a double-click sends a phrase.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class HuifuForm : public plat::Form {
  public:
    explicit HuifuForm(plat::App& app);
    plat::ListBox List1{"List1"};
    plat::ListBox List2{"List2"};
    plat::Label Label1{"Label1"};
};
