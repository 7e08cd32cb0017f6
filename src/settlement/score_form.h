#pragma once
// The result board "战绩板": one hand's result, per seat a head, a name and the lines of its
// result. Created on first use, then only shown and hidden. Dragged by its background.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class ScoreForm : public plat::Form {
  public:
    explicit ScoreForm(plat::App& app);

    plat::ControlArray<plat::Image> Tou{"Tou", *this};
    plat::ControlArray<plat::Label> ID{"ID", *this};
    // 0-3 the seats' result lines, 4-7 their second lists.
    plat::ControlArray<plat::ListBox> State{"State", *this};
    // Hot spots over the minimise and the close glyph of the face; both close the window.
    plat::ControlArray<plat::Image> Image1{"Image1", *this};
};
