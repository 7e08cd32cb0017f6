#pragma once
// The software compositor: draws a window and everything on it into a 32-bit frame, and the
// whole screen from the windows on it.
//
// Inside a window: the background colour, the window's picture at its own size, then each
// container's children back to front, the light controls (images, labels) below the windowed
// ones. Every control is cut to its own rectangle and to its containers' client areas.
// Between windows: non-topmost windows by stacking order, then the topmost ones; a layered
// window is blended at its opacity and a shaped window shows only inside its region.
#include <vector>

#include "platform/core/app.h"
#include "platform/render/canvas.h"
#include "platform/render/geometry.h"
#include "platform/render/text_painter.h"
#include "platform/ui/form.h"
#include "platform/ui/picture.h"

namespace plat::render {

// Largest window frame drawn, per side; a window sized beyond it is cut.
constexpr int kMaxFrameSide = 8192;

// Windows on screen (shown, loaded, not minimised) in stacking order, back to front.
std::vector<Form*> ScreenOrder(const App& app);

class Compositor {
  public:
    explicit Compositor(TextPainter& text) : text_(&text) {}

    // The frame of one window's client area. Alpha is the window's layered opacity (255 when
    // it has none) inside its region and 0 outside. The frame is reused when the size stays.
    void ComposeForm(const Form& form, Bitmap& frame);
    Bitmap ComposeForm(const Form& form);

    // A picture of the screen: every window on it at its place.
    Bitmap ComposeScreen(const App& app, int width, int height);

  private:
    void DrawChildren(Canvas& canvas, const Container& container, int ox, int oy, const Rect& clip);
    void DrawControl(Canvas& canvas, const Control& control, const Rect& bounds, const Rect& clip);
    void DrawPictureBox(Canvas& canvas, const PictureBox& box, const Rect& bounds,
                        const Rect& clip);
    void DrawImage(Canvas& canvas, const Image& image, const Rect& bounds, const Rect& clip);
    void DrawLabel(Canvas& canvas, const Label& label, const Rect& bounds, const Rect& clip);
    void DrawList(Canvas& canvas, const ListBox& list, const Rect& bounds, const Rect& clip);
    void DrawTextBox(Canvas& canvas, const TextBox& box, const Rect& bounds, const Rect& clip);
    void DrawBrowser(Canvas& canvas, const Control& browser, const Rect& bounds, const Rect& clip);
    void DrawLine(Canvas& canvas, const Font& font, const std::string& text, int x, int y,
                  uint32_t argb, const Rect& clip);

    TextPainter* text_;
};

// Text colour of a control, grey while it is disabled.
uint32_t TextColor(const Control& control);

}  // namespace plat::render
