#pragma once
// Turns a window system's mouse presses, releases, moves and wheel turns into the controls'
// mouse events, as the system's windows do:
// - a press goes to the control under the pointer, which keeps the mouse (capture) until every
//   button is up: moves and the release go to it even outside it;
// - a press gives its window the keyboard (Form::Activate), and a press on a control that can
//   take the focus gives it the focus, before the control sees the press; a press that falls
//   through a disabled control to its container moves no focus;
// - a left press and release over the same control is a Click; a second left press on the same
//   target soon after and close by is a DblClick in place of its MouseDown, and its release
//   raises MouseUp but no Click (MouseDown, MouseUp, Click, DblClick, MouseUp);
// - a left press on a list box selects the row under it (raising the list's Click when the
//   selection changes) before its MouseDown, and the wheel scrolls it, or the list whose top
//   index it follows, with every list following that one;
// - a list box's scroll bar is the system's, not the list's: a press on an arrow steps a row, on
//   the track pages, on the thumb drags it; the list hears no mouse event of it and takes no
//   focus from it, and no row is selected.
// Positions are pixels of the window's client area.
#include <cstdint>

#include "platform/core/app.h"
#include "platform/render/hit_test.h"
#include "platform/render/list_scroll_bar.h"
#include "platform/render/text_painter.h"
#include "platform/ui/form.h"

namespace plat::render {

constexpr int kMiddleButton = 4;
constexpr int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;  // pixels either way

class MouseRouter {
  public:
    MouseRouter(App& app, TextPainter& text) : app_(&app), text_(&text) {}

    void Press(Form& form, int px, int py, int button, int shift, int64_t timeMs);
    void Release(Form& form, int px, int py, int button, int shift);
    void Motion(Form& form, int px, int py, int shift);
    // Wheel turned by notches (positive away from the user).
    void Wheel(Form& form, int px, int py, int notches);
    // Ends a press without release or click: the window system took the mouse (a window move).
    void Cancel();

    // Buttons held, as the events report them (1 left, 2 right, 4 middle).
    int Buttons() const { return buttons_; }
    bool Captured() const { return buttons_ != 0; }

  private:
    void SelectRow(ListBox& list, int py);
    // The list's scroll bar where it is drawn.
    ListScrollBar BarOf(const ListBox& list);
    // A left press on a shown scroll bar: a step, a page, or the thumb taken.
    void PressScrollBar(ListBox& list, const ListScrollBar& bar, int py);
    // A point of one window in the pixels of another (windows may overlap during a capture).
    static void Translate(const Form& from, const Form& to, int& px, int& py);

    App* app_;
    TextPainter* text_;
    MouseTarget capture_;
    int buttons_ = 0;
    bool pressWasDouble_ = false;
    // The last left press, for double clicks.
    bool armed_ = false;
    MouseTarget lastTarget_;
    int64_t lastTime_ = 0;
    int lastX_ = 0, lastY_ = 0;
    // The buttons went down on a list's scroll bar; while dragging, the thumb follows the
    // pointer, grabbed `grab_` pixels below its top, along the bar as it was when taken.
    bool onBar_ = false;
    bool dragging_ = false;
    int grab_ = 0;
    ListScrollBar dragBar_;
};

}  // namespace plat::render
