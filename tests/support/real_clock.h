#pragma once
// Waiting on the real clock, for the tests that run real programs, real windows and real sockets:
// a condition is tried again and again until it holds or a deadline passes, never a fixed sleep.
// The deadlines are generous, since a busy machine may be slow to show what a test waits for,
// and a condition that comes early ends the wait at once.
#include <functional>

namespace test {

// What a wait on the real clock allows unless it says otherwise.
constexpr int kRealWaitMs = 20000;

// Runs `turn` (when there is one) and tries `done`, again every pollMs, until `done` holds (true)
// or ms of real time have passed (false). `done` is tried at least once.
bool WaitUntil(const std::function<bool()>& done, int ms = kRealWaitMs,
               const std::function<void()>& turn = {}, int pollMs = 20);

}  // namespace test
