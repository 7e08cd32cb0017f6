/*
 * Reaches from a video control to the window around it for the program, the trace and the unit
 * scale; a control without a form is not traced.
 */
#include "video/vcapshow/host.h"

#include <cmath>

#include "platform/ui/form.h"

namespace vcapshow {
namespace {

float UnitsPerPixel(const plat::Control& control) {
    // Without a parent, one unit counts as one pixel.
    return control.Parent() ? control.Parent()->UnitsPerPixel() : 1.0f;
}

}  // namespace

plat::App* AppOf(const plat::Control& control) {
    const plat::Form* form = control.OwnerForm();
    return form ? &form->GetApp() : nullptr;
}

void TraceCall(const plat::Control& control, const std::string& what) {
    if (plat::App* app = AppOf(control)) app->Trace(what);
}

int WidthPx(const plat::Control& control) {
    return static_cast<int>(std::lround(control.Width() / UnitsPerPixel(control)));
}

int HeightPx(const plat::Control& control) {
    return static_cast<int>(std::lround(control.Height() / UnitsPerPixel(control)));
}

}  // namespace vcapshow
