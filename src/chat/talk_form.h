#pragma once
// The chat history window.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class TalkForm : public plat::Form {
  public:
    explicit TalkForm(plat::App& app) : Form(app, "Talk") {
        SetScaleMode(plat::ScaleMode::Pixels);
        Add(Text1);
    }
    plat::ListBox Text1{"Text1"};
};

struct Client;

// Shows the chat history window topmost over the lower part of the table.
void ShowTalkOverTable(Client& c);
