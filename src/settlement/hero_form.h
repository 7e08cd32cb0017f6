#pragma once
// The record board "英雄榜": every hand played since the table was joined, one row per hand, a
// column of scores per seat and the totals below. Double-clicking a row shows that hand in the
// result board. Created on first use, then only shown and hidden. Dragged by its background,
// its heads, its names and its heading.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class HeroForm : public plat::Form {
  public:
    explicit HeroForm(plat::App& app);

    plat::Label Label1{"Label1"};
    plat::ListBox Num{"Num"};
    plat::ControlArray<plat::Image> Tou{"Tou", *this};
    plat::ControlArray<plat::Label> ID{"ID", *this};
    plat::ControlArray<plat::ListBox> Grade{"Grade", *this};
    plat::Label Label2{"Label2"};
    plat::ControlArray<plat::Label> sumScore{"sumScore", *this};
    // Hot spots over the minimise and the close glyph of the face; both close the window.
    plat::ControlArray<plat::Image> Image1{"Image1", *this};
};
