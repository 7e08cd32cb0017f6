#include "support/frame_cost.h"

#include <chrono>

namespace test {

double MsPerFrame(plat::render::Compositor& compositor, const plat::Form& form, plat::Bitmap& frame,
                  int frames) {
    compositor.ComposeForm(form, frame);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        compositor.ComposeForm(form, frame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           frames;
}

}  // namespace test
