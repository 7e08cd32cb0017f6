#pragma once
// An X server of the test's own (Xvfb on a free display number, 1280 x 1024 unless the test asks
// for another screen), which the test may
// end at the moment it chooses, as a logout or a crashed server ends a display. It holds only
// the server's built-in fonts and listens on no TCP port.
#include <string>
#include <utility>

#include "support/process.h"

namespace test {

// The environment setting a real program started in a window by a test gets beside DISPLAY: no
// desktop session bus, as the tests' displays have none. (Without an address libdbus, which SDL
// loads, goes looking for one and leaks memory of its own on the way, which the sanitizer build
// would count as the program's at its exit.)
inline const std::pair<std::string, std::string> kNoSessionBus{"DBUS_SESSION_BUS_ADDRESS",
                                                               "disabled:"};

class XServer {
  public:
    // Starts the server; why it cannot (for GTEST_SKIP or a failure), or "" once it listens.
    std::string Start(const std::string& screen = "1280x1024");
    // Its display name, ":N".
    const std::string& Name() const { return name_; }
    // Ends the server and waits until it has gone: every connection to it is then broken.
    void End() { server_.Kill(); }

  private:
    ChildProcess server_;
    std::string name_;
};

}  // namespace test
