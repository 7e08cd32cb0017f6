#pragma once
// What a message box shows in its window: the text on a white field, wrapped where it is long,
// and below it, on a grey strip, the OK button (确定), in the font of the program's text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/render/text_painter.h"
#include "platform/ui/picture.h"

namespace plat::render {

// The button's size and its distance from the window's bottom edge, for whoever must find it.
constexpr int kMessageBoxButtonWidth = 75;
constexpr int kMessageBoxButtonHeight = 23;
constexpr int kMessageBoxButtonBottom = 11;
// The widest a line of the text runs before it is wrapped.
constexpr int kMessageBoxTextWidth = 420;

struct MessageBoxFace {
    int width = 0, height = 0;
    std::vector<std::string> lines;
    Rect text;    // where the lines stand
    Rect button;  // the OK button
};

// Lays a box out: wide enough for its longest line, its button and (roughly, as a window
// manager draws it) its title.
MessageBoxFace LayOutMessageBox(TextPainter& text, std::string_view message,
                                std::string_view title);

// Draws the box into `frame` (made the box's size); the button shows pushed in while `pressed`.
void DrawMessageBox(TextPainter& text, const MessageBoxFace& face, bool pressed, Bitmap& frame);

}  // namespace plat::render
