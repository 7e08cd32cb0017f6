#pragma once
// The cost of composing a window's frame, measured the same way by every cost test.
#include "platform/render/compositor.h"
#include "platform/ui/form.h"

namespace test {

// True in an optimised build without sanitizers, the only build whose timings mean anything.
constexpr bool kOptimised =
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// Composes the form once to warm the caches, then `frames` times in each of a few batches; the
// milliseconds of this thread's processor time per frame of the fastest batch.
double MsPerFrame(plat::render::Compositor& compositor, const plat::Form& form, plat::Bitmap& frame,
                  int frames);

}  // namespace test
