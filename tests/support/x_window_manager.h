#pragma once
// A window manager (twm) on the X display the tests run under (xvfb-run), started for one test.
#include <functional>
#include <optional>
#include <string>

#include "support/process.h"

namespace test {

class XWindowManager {
  public:
    XWindowManager() = default;
    ~XWindowManager();
    XWindowManager(const XWindowManager&) = delete;
    XWindowManager& operator=(const XWindowManager&) = delete;

    // Starts twm on $DISPLAY; returns why it cannot (for GTEST_SKIP), or "" when it runs.
    std::string Start();

  private:
    // Ended by its own destructor, bounded: twm's handler of SIGTERM talks to the display from
    // the signal, which can leave it stuck, and then it is killed.
    ChildProcess twm_;
    std::string rcFile_;
};

// Runs one turn of the display (its pump and the events it posted) after another until the
// condition holds (true) or the real clock's generous deadline has passed (false).
bool TurnUntil(const std::function<void()>& turn, const std::function<bool()>& done);

// Runs xdotool with the arguments on the display the tests use (or on `display`, ":N"); what it
// printed, or nullopt when it failed, is not installed or ran past the real clock's allowance
// (a wait of its own that never ends fails the step rather than holding the test).
std::optional<std::string> XDoTool(const std::string& args, const std::string& display = {});

// A place on the screen, in pixels.
struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
// Where the pointer is; nullopt when xdotool cannot tell.
std::optional<ScreenPoint> PointerPlace(const std::string& display = {});
// Moves the pointer to a place of the screen, as the mouse does, and waits until it is there. A
// pointer already there stays (xdotool's wait for the move would never end).
bool MovePointer(ScreenPoint to, const std::string& display = {});
// Moves the pointer there and clicks the left button.
bool ClickAt(ScreenPoint at, const std::string& display = {});
// The top left corner on the screen of the window with exactly this caption, waiting until it
// shows; nullopt when xdotool cannot tell.
std::optional<ScreenPoint> WindowPlace(const std::string& caption);

}  // namespace test
