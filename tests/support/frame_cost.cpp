#include "support/frame_cost.h"

#include <time.h>

#include <algorithm>

namespace test {

namespace {

// The processor time this thread has used, in milliseconds.
double ThreadMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

double MsPerFrame(plat::render::Compositor& compositor, const plat::Form& form, plat::Bitmap& frame,
                  int frames) {
    compositor.ComposeForm(form, frame);
    // The frames are timed by the processor time of this thread, in a few batches, and the fastest
    // batch counts: time spent waiting for a core while other programs run is not the cost of a
    // frame, and what they take from the caches shows in the slower batches.
    constexpr int kBatches = 5;
    double best = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        const double start = ThreadMs();
        for (int i = 0; i < frames; ++i)
            compositor.ComposeForm(form, frame);
        const double ms = (ThreadMs() - start) / frames;
        best = batch == 0 ? ms : std::min(best, ms);
    }
    return best;
}

}  // namespace test
