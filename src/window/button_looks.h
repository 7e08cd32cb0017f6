#pragma once
// The looks of the command bar's nine buttons AnNiu(0-8): each has a plain and a highlighted
// picture; the start button's plain one follows the hand count and the start switch, and it has a
// "继续" (continue) picture for the wait for the next hand.
#include <cstdint>

struct Client;

// The start button shows its "继续" (continue) picture, as it does while the next hand is awaited.
void ShowContinueLook(Client& c);
// Shows a button's highlighted look and marks it lit; nothing for a button already lit.
void LightButton(Client& c, int16_t index);
// Puts a lit button back to its plain look (the start button's as the hand count and the start
// switch choose) and clears its highlight; nothing for a button that is not lit.
void UnlightButton(Client& c, int16_t index);
