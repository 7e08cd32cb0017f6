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

}  // namespace test
