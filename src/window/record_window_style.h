#pragma once
// What the result and record boards share: their fonts and colours, the placement over the main
// window when they are created, and dragging a borderless window by a press on its background.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace records {

// A control's place on a board: left, top, width and height.
struct Box {
    float left, top, width, height;
};

constexpr plat::OleColor kListBack = plat::Rgb(255, 192, 128);
constexpr plat::OleColor kNameText = plat::Rgb(255, 255, 128);
// The name of a seat that did not win the hand on the result board, where the seat's lists
// turn black: the names stand on the board's dark header, where black would not read.
constexpr plat::OleColor kNotWinnerName = kNameText;
constexpr plat::OleColor kTotalText = plat::Rgb(255, 0, 0);
// The result board's lists: black, and red for the winner's (and the winner's name).
constexpr plat::OleColor kListText = plat::Rgb(0, 0, 0);
constexpr plat::OleColor kWinnerListText = plat::Rgb(255, 0, 0);

plat::Font SimSun(float size, bool bold);
// A transparent label in the given colour and font.
void StyleLabel(plat::Label& l, plat::OleColor color, const plat::Font& font);
// An invisible hot spot: no picture, the hand cursor.
void StyleHotSpot(plat::Image& spot);

// Centres the window over the main window.
void CentreOver(plat::Form& window, const plat::Form& main);
// Lets the system move the window with the mouse, as a press on its caption does.
void DragByCaption(plat::Form& window);

}  // namespace records
