#pragma once
// The result window of a hand.
#include "platform/form.h"

class ScoreForm : public plat::Form {
  public:
    explicit ScoreForm(plat::App& app) : Form(app, "Score") {
        SetScaleMode(plat::ScaleMode::Pixels);
        Move(0, 0, 480 * 15, 360 * 15);
    }
};
