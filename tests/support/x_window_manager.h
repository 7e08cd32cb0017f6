#pragma once
// A window manager (twm) on the X display the tests run under (xvfb-run), started for one test.
#include <sys/types.h>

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

}  // namespace test
