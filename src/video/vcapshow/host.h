#pragma once
// What the video controls take from the window that holds them: the program (its loop, its
// settings, its trace) and their own size in pixels. A control not yet on a window has none.
#include <string>

#include "platform/core/app.h"
#include "platform/ui/controls.h"

namespace vcapshow {

plat::App* AppOf(const plat::Control& control);
// One line in the program's trace, for the calls that tests follow.
void TraceCall(const plat::Control& control, const std::string& what);
int WidthPx(const plat::Control& control);
int HeightPx(const plat::Control& control);

}  // namespace vcapshow
