/*
 * Polls a condition against the steady clock, which changes to the system time do not move.
 */
#include "support/real_clock.h"

#include <chrono>
#include <thread>

namespace test {

bool WaitUntil(const std::function<bool()>& done, int ms, const std::function<void()>& turn,
               int pollMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (turn) turn();
        if (done()) return true;
        // Checked after done, so a condition met during the last sleep still counts.
        if (std::chrono::steady_clock::now() >= end) return false;
        if (pollMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

}  // namespace test
