#pragma once
// The opacity and the z-order of a top-level window, as the speech bubbles and the main window's
// restore set them.
#include <cstdint>

#include "platform/ui/form.h"

// Opacity of a top-level window, 0 (invisible) to 255 (opaque); other values change nothing and
// give false.
bool SetFormAlpha(plat::Form& form, int16_t alpha);
// Topmost when `on` is exactly -1, else not topmost; nothing moves.
void SetFormTopmost(plat::Form& form, int16_t on);
