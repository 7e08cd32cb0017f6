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

struct Client;

namespace huifu {
// Translucent where the system allows; the two lists from chat.ini.
void Form_Load(Client& c);
void Label1_Click(Client& c);
// Sends the selected text phrase (kind 1).
void List1_DblClick(Client& c);
// Sends the selected voice phrase (kind 2) and plays the own recording of it.
void List2_DblClick(Client& c);
}  // namespace huifu

// The two phrase zones of the location banner open the window on their list, switch it to their
// list, or close it when their list shows; either closes the history window.
void imgword1_Click(Client& c);
void imgword2_Click(Client& c);
