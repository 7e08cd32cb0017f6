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
