/*
 * Lays out and paints a message box with a single button. LayOutMessageBox wraps the text and
 * fixes the sizes and rectangles, and DrawMessageBox paints from that result without wrapping or
 * measuring the message again. The button's rectangle links the two: drawing derives the grey
 * strip from it.
 */
#include "platform/render/message_box_face.h"

#include <algorithm>

#include "platform/render/canvas.h"

namespace plat::render {
namespace {

constexpr int kBoxTextLeft = 18;
constexpr int kBoxTextTop = 20;
constexpr int kBoxTextToStrip = 20;       // below the last line, where the button's strip begins
constexpr int kBoxStripAboveButton = 11;  // from the strip's top to the button
constexpr int kBoxTitleAllowance = 90;    // a window manager's icon and buttons beside the title
// Caps both sides of the window, and with them the bitmap that drawing allocates.
constexpr int kBoxMaxSide = 4096;

constexpr uint32_t kBoxField = 0xFFFFFFFFu;
constexpr uint32_t kBoxStrip = 0xFFF0F0F0u;
constexpr uint32_t kBoxStripEdge = 0xFFDFDFDFu;
constexpr uint32_t kBoxInk = 0xFF000000u;
constexpr uint32_t kBoxButton = 0xFFE1E1E1u;
constexpr uint32_t kBoxButtonEdge = 0xFFADADADu;
constexpr uint32_t kBoxButtonPressed = 0xFFCCE4F7u;
constexpr uint32_t kBoxButtonEdgePressed = 0xFF005499u;
// The default button's ring, inside its edge: Return presses it.
constexpr uint32_t kBoxDefaultRing = 0xFF0078D7u;

const char* const kBoxOk = "确定";

// Layout and drawing both take their font from here, so the lines are painted in the font they
// were wrapped in.
Font BoxFont() {
    return Font{};  // the program's text: 宋体, 9 points
}

}  // namespace

MessageBoxFace LayOutMessageBox(TextPainter& text, std::string_view message,
                                std::string_view title) {
    const Font font = BoxFont();
    MessageBoxFace face;
    face.lines = text.Layout(font, message, kMessageBoxTextWidth);
    int widest = 0;
    for (const std::string& line : face.lines)
        widest = std::max(widest, text.Width(font, line));
    const int lineHeight = std::max(1, text.LineHeight(font));
    const int textHeight = lineHeight * static_cast<int>(face.lines.size());
    // The widest demand wins. A text 100 wide asks for 136, the button for 171 and a title 50 wide
    // for 140, so the box is 171 wide.
    face.width =
        std::max({widest + 2 * kBoxTextLeft, kMessageBoxButtonWidth + 2 * kBoxTextLeft + 60,
                  text.Width(font, title) + kBoxTitleAllowance});
    face.width = std::min(face.width, kBoxMaxSide);
    face.text = Rect{kBoxTextLeft, kBoxTextTop, kBoxTextLeft + widest, kBoxTextTop + textHeight};
    const int strip = face.text.y1 + kBoxTextToStrip;
    face.height =
        std::min(strip + kBoxStripAboveButton + kMessageBoxButtonHeight + kMessageBoxButtonBottom,
                 kBoxMaxSide);
    const int buttonLeft = (face.width - kMessageBoxButtonWidth) / 2;
    const int buttonTop = face.height - kMessageBoxButtonBottom - kMessageBoxButtonHeight;
    face.button = Rect{buttonLeft, buttonTop, buttonLeft + kMessageBoxButtonWidth,
                       buttonTop + kMessageBoxButtonHeight};
    return face;
}

void DrawMessageBox(TextPainter& text, const MessageBoxFace& face, bool pressed, Bitmap& frame) {
    // A frame of the right size is reused without clearing, since the field and the strip below
    // cover all of it.
    if (frame.width != face.width || frame.height != face.height)
        frame = Bitmap(face.width, face.height);
    Canvas canvas(frame);
    const Rect all = canvas.Bounds();
    const Font font = BoxFont();
    // Undoes the layout's sum: a button top of 63 gives the strip's top, 52, again.
    const int strip = face.button.y0 - kBoxStripAboveButton;
    canvas.Fill(Rect{0, 0, all.x1, strip}, all, kBoxField);
    canvas.Fill(Rect{0, strip, all.x1, all.y1}, all, kBoxStrip);
    // Painted after the strip, whose first pixel row it replaces.
    canvas.Fill(Rect{0, strip, all.x1, strip + 1}, all, kBoxStripEdge);

    const int lineHeight = text.LineHeight(font);
    int y = face.text.y0;
    for (const std::string& line : face.lines) {
        // An empty line paints nothing but still takes up its height, which keeps blank lines in
        // the message.
        if (!line.empty()) canvas.Paint(text.Run(font, line), face.text.x0, y, kBoxInk, all);
        y += lineHeight;
    }

    const Rect& b = face.button;
    canvas.Fill(b, all, pressed ? kBoxButtonPressed : kBoxButton);
    canvas.Frame(b, all, pressed ? kBoxButtonEdgePressed : kBoxButtonEdge);
    // One pixel inside the edge, so both outlines stay visible; it is drawn in either state.
    canvas.Frame(Rect{b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1}, all, kBoxDefaultRing);
    const int labelWidth = text.Width(font, kBoxOk);
    // A pushed button's label sinks by a pixel, as the classic buttons' does.
    const int shift = pressed ? 1 : 0;
    // Centred in the button: a label 24 wide starts 25 pixels in, or 26 while pressed. Painting is
    // clipped to the button, so a label too large for it does not spill onto the strip.
    const int labelX = b.x0 + (b.Width() - labelWidth) / 2 + shift;
    const int labelY = b.y0 + (b.Height() - lineHeight) / 2 + shift;
    canvas.Paint(text.Run(font, kBoxOk), labelX, labelY, kBoxInk, b);
}

}  // namespace plat::render
