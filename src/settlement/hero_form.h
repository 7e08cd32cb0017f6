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

struct Client;

namespace Hero {
void Form_Load(Client& c);
void Form_MouseDown(Client& c, int button);
void ID_MouseDown(Client& c, int index, int button);
void Tou_MouseDown(Client& c, int index, int button);
void Label1_MouseDown(Client& c, int button);
void Image1_Click(Client& c, int index);
void Grade_MouseDown(Client& c, int index, int button);
void Num_MouseDown(Client& c, int button);
void Grade_DblClick(Client& c, int index);
void Num_DblClick(Client& c);
}  // namespace Hero

// The record board starts again: no rows, no totals, and the running totals back at 0, so that
// the totals it shows after the next hand are the sums of its rows.
void ClearRecordBoard(Client& c);

// Binds the record board's handlers.
void BindHeroEvents(Client& c);
