#pragma once
// The chat history window "聊天": the received chat lines and the system lines in Text1, a close
// strip along the top. Created hidden on first use, then only shown and hidden.

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class TalkForm : public plat::Form {
  public:
    explicit TalkForm(plat::App& app);
    plat::ListBox Text1{"Text1"};
    plat::Label Label1{"Label1"};
};
