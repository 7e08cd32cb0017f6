#pragma once
// The command bar of the table: nine buttons AnNiu(0-8) (send, chat, start, settings, hide,
// latest result, history, rules, exit), their clicks, their highlighted looks and tooltips.
#include <cstdint>

struct Client;

// A button's command; the title bar's close and minimise buttons use 8 and 4. Other indexes do
// nothing.
void AnNiu_Click(Client& c, int16_t index);
// Lights the button under the mouse and puts the others back to their plain look.
void AnNiu_MouseMove(Client& c, int16_t index);
// The start button shows its "继续" (continue) picture, as it does while the next hand is awaited.
void ShowContinueLook(Client& c);
// Puts a lit button back to its plain look (the start button's as the hand count and the start
// switch choose) and clears its highlight; nothing for a button that is not lit.
void UnlightButton(Client& c, int16_t index);

// Binds the buttons' handlers.
void BindButtonBarEvents(Client& c);
