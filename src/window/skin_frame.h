#pragma once
// The skinned frame of the table window: the frame painted from the skin picture, the icon, and
// the title bar's minimise and close buttons put in place with their plain looks.
#include "platform/ui/controls.h"

struct Client;

void DrawSkinFrame(Client& c);

// The looks of a title-bar button: member 1, 2 or 3 of its array holds the picture of each.
enum class TitleButtonLook { Plain = 1, Highlighted = 2, Pressed = 3 };

// Member 0 of the button's array, the one shown, takes the picture of the look.
void ShowTitleButtonLook(plat::ControlArray<plat::Image>& button, TitleButtonLook look);
// The title bar's buttons are idle (no button lit under the pointer).
void MarkTitleButtonsIdle(Client& c);
// The pointer is on a title-bar button (member 0 of its array): it lights while none is lit.
void LightTitleButton(Client& c, plat::ControlArray<plat::Image>& button, int index);
// The pointer left the buttons: a lit one goes back to its plain look, both buttons idle.
void PutTitleButtonsBack(Client& c);
