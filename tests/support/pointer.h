#pragma once
// Where a person's pointer meets a control of a window.
#include <optional>

#include "platform/ui/controls.h"

namespace test {

// A pixel of a window's client area.
struct WindowPixel {
    int x = 0, y = 0;
};

// A pixel of the control's window where the pointer meets that control (no other stands in
// front of it there), searched from the control's top left corner; nullopt when there is none.
std::optional<WindowPixel> PixelOn(const plat::Control& target);

}  // namespace test
