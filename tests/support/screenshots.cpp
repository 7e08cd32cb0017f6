/*
 * Measures what controls draw by composing a window's frame and comparing or averaging its pixels.
 * DrawnArea composes with and without a control and passes both frames to Difference, and
 * DrawsOnlyInside holds the result against the control's bounds. LabelContrast hides the label in
 * the same way to measure its background.
 */
#include "support/screenshots.h"

#include <algorithm>
#include <cmath>

#include "platform/render/color.h"

namespace test {

std::filesystem::path ScreenshotFile(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(TC_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / name;
}

plat::render::Rect Difference(const plat::Bitmap& a, const plat::Bitmap& b) {
    // Starts inside out, so the first differing pixel sets all four edges and equal frames leave
    // it empty. The loops run over a's size, so b should be as large. Alpha is masked off.
    plat::render::Rect r{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) {
                r.x0 = std::min(r.x0, x);
                r.y0 = std::min(r.y0, y);
                // The right and bottom edges are exclusive: differences at (2,3) and (5,4) give
                // 2,3-6,5.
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
    // Remembered so that a control that was hidden before the call stays hidden after it; its two
    // frames then match.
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
    // Tested first, because a control that draws nothing should fail rather than count as staying
    // inside.
    if (changed.Empty()) return ::testing::AssertionFailure() << "draws nothing";
    if (!Inside(changed, bounds)) {
        return ::testing::AssertionFailure()
               << "draws at " << changed.x0 << "," << changed.y0 << "-" << changed.x1 << ","
               << changed.y1 << " outside " << bounds.x0 << "," << bounds.y0 << "-" << bounds.x1
               << "," << bounds.y1;
    }
    return ::testing::AssertionSuccess();
}

double Luminance(uint32_t argb) {
    // Undoes the sRGB curve to get linear light. The weights below add up to 1, so white gives 1.
    auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((argb >> 16) & 255) + 0.7152 * channel((argb >> 8) & 255) +
           0.0722 * channel(argb & 255);
}

double Contrast(double a, double b) {
    // Taking the larger on top makes the order of arguments irrelevant. White on black gives 1.05
    // / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double MeanLuminance(const plat::Bitmap& b) {
    return MeanLuminance(b, {0, 0, b.width, b.height});
}

double MeanLuminance(const plat::Bitmap& b, const plat::render::Rect& r) {
    double sum = 0;
    int n = 0;
    // Clipped to the picture, so a rectangle may reach past its edges.
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, b.height); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, b.width); ++x) {
            const uint32_t p = b.At(x, y);
            // Skips only fully transparent pixels; partly transparent ones count in full by their
            // colour.
            if ((p >> 24) == 0) continue;
            sum += Luminance(p);
            ++n;
        }
    // No counted pixel gives 0, the same as black.
    return n ? sum / n : 0;
}

double LabelContrast(plat::render::Compositor& compositor, const plat::Form& form,
                     plat::Label& label) {
    const bool shown = label.Visible();
    label.SetVisible(false);
    // Composed while the label is hidden, so its own text does not enter the background's mean.
    const plat::Bitmap behind = compositor.ComposeForm(form);
    label.SetVisible(shown);
    const double back = MeanLuminance(behind, plat::render::Locate(label).bounds);
    return Contrast(Luminance(plat::render::ToArgb(label.ForeColor())), back);
}

}  // namespace test
