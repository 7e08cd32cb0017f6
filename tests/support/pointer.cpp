/*
 * Asks the hit test about each pixel of the control's clip rectangle, row by row, until one
 * answers with this very control.
 */
#include "support/pointer.h"

#include "platform/render/geometry.h"
#include "platform/render/hit_test.h"
#include "platform/ui/form.h"

namespace test {

std::optional<WindowPixel> PixelOn(const plat::Control& target) {
    plat::Form* form = target.OwnerForm();
    // A control without a window has nowhere to be hit.
    if (!form) return std::nullopt;
    const plat::render::Rect r = plat::render::Locate(target).clip;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (plat::render::HitTest(*form, x, y).control == &target) return WindowPixel{x, y};
    return std::nullopt;
}

}  // namespace test
