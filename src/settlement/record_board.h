#pragma once
// The record board's handlers (HeroForm, hero_form.h) and their binding. They are defined with
// the board, hero_form.cpp.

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
