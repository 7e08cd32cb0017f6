#pragma once
// A window manager (twm) on the X display the tests run under (xvfb-run), started for one test.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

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
    pid_t pid_ = -1;
    std::string rcFile_;
};

// Runs one turn of the display (its pump and the events it posted) after another until the
// condition holds (true) or the real clock's generous deadline has passed (false).
bool TurnUntil(const std::function<void()>& turn, const std::function<bool()>& done);

// Runs xdotool with the arguments on the display the tests use (or on `display`, ":N"); what it
// printed, or nullopt when it failed or is not installed.
std::optional<std::string> XDoTool(const std::string& args, const std::string& display = {});

// A place on the screen, in pixels.
struct ScreenPoint {
    int x = 0, y = 0;
};
// The top left corner on the screen of the window with exactly this caption, waiting until it
// shows; nullopt when xdotool cannot tell.
std::optional<ScreenPoint> WindowPlace(const std::string& caption);

}  // namespace test
