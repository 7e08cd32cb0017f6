#pragma once
// The command bar of the table: nine buttons AnNiu(0-8) (send, chat, start, settings, hide,
// latest result, history, rules, exit), their clicks, their tooltips and their lighting under the
// mouse (their pictures: window/button_looks.h).
#include <cstdint>

struct Client;

// A button's command; the title bar's close and minimise buttons use 8 and 4. Other indexes do
// nothing.
void AnNiu_Click(Client& c, int16_t index);
// Lights the button under the mouse and puts the others back to their plain look.
void AnNiu_MouseMove(Client& c, int16_t index);

// Binds the buttons' handlers.
void BindButtonBarEvents(Client& c);
