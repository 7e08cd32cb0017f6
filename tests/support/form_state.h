#pragma once
// Where a window stands, for comparing the windows a handler closes.
#include <string>

#include "platform/ui/form.h"

namespace test {

// "shown", "hidden", or "unloaded" for a window not loaded at all.
inline std::string StateOf(const plat::Form& f) {
    if (!f.Loaded()) return "unloaded";
    return f.Visible() ? "shown" : "hidden";
}

}  // namespace test
