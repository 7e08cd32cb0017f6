/*
 * Turns raw presses, moves, releases and wheel turns into the events of controls and forms. The
 * first button pressed fixes a captured target, which gets what follows until the last button is
 * up, even when the pointer is over another window. A press on a list's scroll bar is worked here
 * and fires no mouse events. Handlers may unload windows or remove controls, so the target is
 * checked with StillThere at several points between events.
 */
#include "platform/render/mouse_router.h"

#include <algorithm>
#include <cstdlib>

#include "platform/render/geometry.h"

namespace plat::render {
namespace {

// A control fires its own event, while a form's handler is called directly and so must be tested
// first: it may be unset. The other Fire helpers follow the same pattern.
void FireDown(const MouseTarget& t, int button, int shift, float x, float y) {
    if (t.control) {
        t.control->FireMouseDown(button, shift, x, y);
    } else if (t.form->OnMouseDown) {
        t.form->OnMouseDown(button, shift, x, y);
    }
}

void FireUp(const MouseTarget& t, int button, int shift, float x, float y) {
    if (t.control) {
        t.control->FireMouseUp(button, shift, x, y);
    } else if (t.form->OnMouseUp) {
        t.form->OnMouseUp(button, shift, x, y);
    }
}

void FireMove(const MouseTarget& t, int buttons, int shift, float x, float y) {
    if (t.control) {
        t.control->FireMouseMove(buttons, shift, x, y);
    } else if (t.form->OnMouseMove) {
        t.form->OnMouseMove(buttons, shift, x, y);
    }
}

void FireClick(const MouseTarget& t) {
    if (t.control) {
        t.control->FireClick();
    } else if (t.form->OnClick) {
        t.form->OnClick();
    }
}

void FireDblClick(const MouseTarget& t) {
    if (t.control) {
        t.control->FireDblClick();
    } else if (t.form->OnDblClick) {
        t.form->OnDblClick();
    }
}

}  // namespace

// Goes through screen pixels: with one window at 100 and the other at 40, x 5 in the first is 65
// in the second. Each position is rounded by itself before the subtraction.
void MouseRouter::Translate(const Form& from, const Form& to, int& px, int& py) {
    if (&from == &to) return;
    px += ToPixels(from.Left(), kTwipsPerPixel) - ToPixels(to.Left(), kTwipsPerPixel);
    py += ToPixels(from.Top(), kTwipsPerPixel) - ToPixels(to.Top(), kTwipsPerPixel);
}

void MouseRouter::SelectRow(ListBox& list, int py) {
    Placement p = Locate(list);
    int lh = text_->LineHeight(list.GetFont());
    int row = list.TopIndex() + (py - p.bounds.y0) / std::max(lh, 1);
    if (row >= 0 && row < list.ListCount()) list.SetListIndex(row);
}

// Measured afresh on each call, so the bar reflects the list's present rows, top index and place.
ListScrollBar MouseRouter::BarOf(const ListBox& list) {
    return MeasureScrollBar(list, Locate(list).bounds, text_->LineHeight(list.GetFont()));
}

// Compares heights alone, as the caller has already found the point on the bar. The arrows are
// tested before the thumb, so they still work when the track is too short to have one.
void MouseRouter::PressScrollBar(ListBox& list, const ListScrollBar& bar, int py) {
    if (bar.up.Contains(bar.up.x0, py)) {
        ScrollListTo(list, bar, bar.top - 1);
    } else if (bar.down.Contains(bar.down.x0, py)) {
        ScrollListTo(list, bar, bar.top + 1);
    } else if (bar.thumb.Empty()) {
        return;
    } else if (py < bar.thumb.y0) {
        ScrollListTo(list, bar, bar.top - PageRows(bar));
    } else if (py >= bar.thumb.y1) {
        ScrollListTo(list, bar, bar.top + PageRows(bar));
    } else {
        dragging_ = true;
        // The distance from the thumb's upper edge to the pointer, kept so that the thumb does not
        // jump to the pointer when the drag starts.
        grab_ = py - bar.thumb.y0;
        // The whole drag uses the measures taken at the press, so a change in the number of rows
        // does not alter the scale under the pointer.
        dragBar_ = bar;
    }
}

void MouseRouter::Press(Form& form, int px, int py, int button, int shift, int64_t timeMs) {
    if (!form.Visible() || !form.Loaded()) return;
    // With the captured target gone, the buttons held on it are forgotten and this press counts as
    // a first one.
    if (buttons_ != 0 && !StillThere(*app_, capture_)) buttons_ = 0;
    MouseTarget target;
    bool overDisabled = false;
    if (buttons_ == 0) {
        target = HitTest(form, px, py, &overDisabled);
        capture_ = target;
        auto* list = target.control ? dynamic_cast<ListBox*>(target.control) : nullptr;
        const ListScrollBar bar = list ? BarOf(*list) : ListScrollBar{};
        onBar_ = bar.shown && bar.bar.Contains(px, py);
        dragging_ = false;
        if (onBar_) {
            // The system's part of the list: the window takes the keyboard, the list nothing.
            buttons_ = button;
            // A press on the bar also ends any pending double click, so it cannot pair with a
            // press on the rows.
            armed_ = false;
            pressWasDouble_ = false;
            target.form->Activate();
            // Checked again after the activation, before the list pointer is used. Other buttons
            // are captured on the bar too but scroll nothing.
            if (button == kLeftButton && StillThere(*app_, target)) PressScrollBar(*list, bar, py);
            return;
        }
    } else {
        // A further button goes to the target of the first, wherever the pointer is now, with the
        // point converted to that target's window.
        target = capture_;
        Translate(form, *target.form, px, py);
        if (onBar_) {
            buttons_ |= button;
            return;
        }
    }
    buttons_ |= button;

    bool isDouble = false;
    if (button == kLeftButton) {
        // Both presses must be left ones on the same target, close in time and place. The test
        // against lastTime_ rejects a clock that went backwards.
        isDouble = armed_ && lastTarget_ == target && timeMs - lastTime_ <= kDoubleClickMs &&
                   timeMs >= lastTime_ && std::abs(px - lastX_) <= kDoubleClickSlop &&
                   std::abs(py - lastY_) <= kDoubleClickSlop;
        // A double click does not arm the next one: three quick presses give a press, a double
        // click and a press.
        armed_ = !isDouble;
        lastTarget_ = target;
        lastTime_ = timeMs;
        lastX_ = px;
        lastY_ = py;
        pressWasDouble_ = isDouble;
    } else {
        // Another button in between breaks the pair.
        armed_ = false;
    }

    // The pressed window takes the keyboard, then the pressed control the focus; a press that
    // went through a disabled control leaves the focus where it was, as a click on anything
    // that takes no click does.
    target.form->Activate();
    Control* c = target.control;
    if (c && !overDisabled && c->CanFocus() && c->VisibleOnScreen() && !c->HasFocus()) {
        target.form->SetFocusTo(c);
    }
    // Activation and the focus change come before the press is reported, so the target must be
    // confirmed before LocalPoint reads it.
    if (!StillThere(*app_, target)) return;

    float x = 0, y = 0;
    LocalPoint(target, px, py, x, y);
    auto* list = c ? dynamic_cast<ListBox*>(c) : nullptr;
    // The second press of a double click fires DblClick in place of MouseDown; pressWasDouble_
    // then makes its release fire MouseUp without a Click.
    if (isDouble) {
        if (list) SelectRow(*list, py);
        if (StillThere(*app_, target)) FireDblClick(target);
        return;
    }
    // A list box has moved its selection to the pressed row by the time its MouseDown runs.
    if (list && button == kLeftButton) SelectRow(*list, py);
    if (StillThere(*app_, target)) FireDown(target, button, shift, x, y);
}

void MouseRouter::Release(Form& form, int px, int py, int button, int shift) {
    if (!(buttons_ & button)) return;  // not pressed here, or taken by a window move
    buttons_ &= ~button;
    // Releases on the bar reach no handler. The flag outlasts the left button while others are
    // held, so their releases stay silent too.
    if (onBar_) {
        if (button == kLeftButton) dragging_ = false;
        if (buttons_ == 0) onBar_ = false;
        return;
    }
    MouseTarget target = capture_;
    // Read and cleared before any handler runs, so the result does not depend on what MouseUp
    // does.
    bool wasDouble = button == kLeftButton && pressWasDouble_;
    if (button == kLeftButton) pressWasDouble_ = false;
    if (!StillThere(*app_, target)) {
        buttons_ = 0;
        return;
    }
    Translate(form, *target.form, px, py);
    float x = 0, y = 0;
    LocalPoint(target, px, py, x, y);
    FireUp(target, button, shift, x, y);
    if (button != kLeftButton || wasDouble) return;
    if (target.control && dynamic_cast<ListBox*>(target.control)) return;  // clicked on select
    // The MouseUp handler may have unloaded or hidden the window, which cancels the click.
    if (!StillThere(*app_, target) || !target.form->Visible()) return;
    // A control pressed here but released elsewhere gets its MouseUp without a Click.
    if (HitTest(*target.form, px, py) == target) FireClick(target);
}

void MouseRouter::Motion(Form& form, int px, int py, int shift) {
    // Once the captured target has gone, the move is handled as one with no button held.
    if (buttons_ != 0 && !StillThere(*app_, capture_)) buttons_ = 0;
    MouseTarget target;
    if (buttons_ != 0) {
        target = capture_;
        Translate(form, *target.form, px, py);
        if (onBar_) {
            auto* list = dynamic_cast<ListBox*>(target.control);
            // Subtracting the grab distance gives the thumb's new upper edge: grabbed 5 pixels
            // down and moved to y 60, it goes to 55. Only the height matters, so the drag
            // continues when the pointer leaves the bar sideways.
            if (dragging_ && list)
                ScrollListTo(*list, dragBar_, TopForThumbAt(dragBar_, py - grab_));
            return;
        }
    } else {
        if (!form.Visible() || !form.Loaded()) return;
        target = HitTest(form, px, py);
        // Over a list's scroll bar the list hears nothing.
        if (auto* list = target.control ? dynamic_cast<ListBox*>(target.control) : nullptr) {
            const ListScrollBar bar = BarOf(*list);
            if (bar.shown && bar.bar.Contains(px, py)) return;
        }
    }
    float x = 0, y = 0;
    LocalPoint(target, px, py, x, y);
    FireMove(target, buttons_, shift, x, y);
}

void MouseRouter::Wheel(Form& form, int px, int py, int notches) {
    if (!form.Visible() || !form.Loaded() || notches == 0) return;
    MouseTarget target = HitTest(form, px, py);
    auto* list = target.control ? dynamic_cast<ListBox*>(target.control) : nullptr;
    if (!list || list->ScrollRows() == 0) return;
    // Over a list that follows another the wheel turns the bar of the one it follows.
    ListBox& lead = list->ScrollLeader();
    const ListScrollBar bar = BarOf(lead);
    // Three rows a notch, with positive notches moving towards the start: from top 10, two notches
    // lead to 4. ScrollListTo stops at either end, and a list that fits entirely has lastTop 0 and
    // stays put.
    ScrollListTo(lead, bar, bar.top - notches * 3);
}

// Drops the press without firing anything. The releases that still arrive find their button clear
// and are ignored, and the next press starts anew; capture_ and lastTarget_ may keep old values,
// as buttons_ and armed_ guard their use.
void MouseRouter::Cancel() {
    buttons_ = 0;
    onBar_ = false;
    dragging_ = false;
    armed_ = false;
    pressWasDouble_ = false;
}

}  // namespace plat::render
