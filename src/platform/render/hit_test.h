#pragma once
// Which control is under a point of a window, and where the point lies in the units that
// control reports mouse positions in.
#include "platform/ui/form.h"

namespace plat::render {

// A control, or the window itself when control is null.
struct MouseTarget {
    Form* form = nullptr;
    Control* control = nullptr;
    bool operator==(const MouseTarget&) const = default;
};

// The topmost visible, enabled control under the window pixel (px, py) that takes the mouse;
// the window itself when there is none. Windowed controls lie above the light ones of their
// container; a picture box's children above the box. A disabled container hides its children.
// A disabled control lets the mouse through to what lies beneath it; overDisabled, when given,
// tells whether the pointer was over one above the target.
MouseTarget HitTest(Form& form, int px, int py, bool* overDisabled = nullptr);

// A window pixel relative to a target, in its mouse units: a picture box or the window in its
// own scale from its client origin; any other control in its container's scale from its corner.
void LocalPoint(const MouseTarget& target, int px, int py, float& x, float& y);

// Whether a target still exists: the window is one of the program's and the control is still
// on it (a handler may have unloaded either).
bool StillThere(const App& app, const MouseTarget& target);

}  // namespace plat::render
