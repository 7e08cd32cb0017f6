#pragma once
// Screenshots that tests write to look at, and where a control draws in its window's frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/compositor.h"
#include "platform/render/geometry.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace test {

// The path of a screenshot file in the build folder's screenshots folder, which is made when it
// is missing.
std::filesystem::path ScreenshotFile(const std::string& name);

// The smallest rectangle holding every pixel where two frames differ; empty when none does.
plat::render::Rect Difference(const plat::Bitmap& a, const plat::Bitmap& b);
bool Inside(const plat::render::Rect& inner, const plat::render::Rect& outer);

// Where hiding a control changes its window's frame, composed just before and just after (the
// control is shown again afterwards).
plat::render::Rect DrawnArea(plat::render::Compositor& compositor, const plat::Form& form,
                             plat::Control& control);
// Whether a control draws something, and only inside the rectangle the model gives it.
::testing::AssertionResult DrawsOnlyInside(plat::render::Compositor& compositor,
                                           const plat::Form& form, plat::Control& control);

// Relative luminance of a colour (0 black, 1 white), and the contrast ratio of two luminances
// (1 to 21; 4.5 reads as text, 3 for large or bold text).
double Luminance(uint32_t argb);
double Contrast(double a, double b);
// The mean luminance of the opaque pixels of a picture, or of the part inside a rectangle.
double MeanLuminance(const plat::Bitmap& b);
double MeanLuminance(const plat::Bitmap& b, const plat::render::Rect& r);
// The contrast of a label's text colour against what its window draws behind the label.
double LabelContrast(plat::render::Compositor& compositor, const plat::Form& form,
                     plat::Label& label);

}  // namespace test
