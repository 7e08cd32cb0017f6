#include "support/frame_cost.h"

#include <algorithm>
#include <chrono>

namespace test {

double MsPerFrame(plat::render::Compositor& compositor, const plat::Form& form, plat::Bitmap& frame,
                  int frames) {
    compositor.ComposeForm(form, frame);
    // The frames are timed in a few batches and the fastest batch counts: what other programs on
    // the machine take from this one shows in the slower batches, not in the cost of a frame.
    constexpr int kBatches = 5;
    double best = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            compositor.ComposeForm(form, frame);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count() /
            frames;
        best = batch == 0 ? ms : std::min(best, ms);
    }
    return best;
}

}  // namespace test
