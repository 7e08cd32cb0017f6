#pragma once
// The player-information pop-up over a seat's head.
#include <cstdint>

#include "platform/form.h"

struct Client;

// The player's card. Its labels and their contents come with the information pop-ups.
class InformationForm : public plat::Form {
  public:
    explicit InformationForm(plat::App& app) : Form(app, "Information") {
        SetBorderless(true);
        Move(0, 0, 3300, 4950);
    }
};

void Tou_MouseMove(Client& c, int16_t index, int button, int shift, float x, float y);
