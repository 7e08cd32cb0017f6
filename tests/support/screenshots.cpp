#include "support/screenshots.h"

#include <algorithm>

namespace test {

std::filesystem::path ScreenshotFile(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(TC_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / name;
}

plat::render::Rect Difference(const plat::Bitmap& a, const plat::Bitmap& b) {
    plat::render::Rect r{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) {
                r.x0 = std::min(r.x0, x);
                r.y0 = std::min(r.y0, y);
                r.x1 = std::max(r.x1, x + 1);
                r.y1 = std::max(r.y1, y + 1);
            }
    return r;
}

bool Inside(const plat::render::Rect& inner, const plat::render::Rect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
           inner.y1 <= outer.y1;
}

plat::render::Rect DrawnArea(plat::render::Compositor& compositor, const plat::Form& form,
                             plat::Control& control) {
    plat::Bitmap with = compositor.ComposeForm(form);
    const bool shown = control.Visible();
    control.SetVisible(false);
    plat::Bitmap without = compositor.ComposeForm(form);
    control.SetVisible(shown);
    return Difference(with, without);
}

::testing::AssertionResult DrawsOnlyInside(plat::render::Compositor& compositor,
                                           const plat::Form& form, plat::Control& control) {
    const plat::render::Rect bounds = plat::render::Locate(control).bounds;
    const plat::render::Rect changed = DrawnArea(compositor, form, control);
    if (changed.Empty()) return ::testing::AssertionFailure() << "draws nothing";
    if (!Inside(changed, bounds)) {
        return ::testing::AssertionFailure()
               << "draws at " << changed.x0 << "," << changed.y0 << "-" << changed.x1 << ","
               << changed.y1 << " outside " << bounds.x0 << "," << bounds.y0 << "-" << bounds.x1
               << "," << bounds.y1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test
