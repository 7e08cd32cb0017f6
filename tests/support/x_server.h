#pragma once
// An X server of the test's own (Xvfb on a free display number, 1280 x 1024), which the test may
// end at the moment it chooses, as a logout or a crashed server ends a display. It holds only
// the server's built-in fonts and listens on no TCP port.
#include <string>

#include "support/process.h"

namespace test {

class XServer {
  public:
    // Starts the server; why it cannot (for GTEST_SKIP or a failure), or "" once it listens.
    std::string Start();
    // Its display name, ":N".
    const std::string& Name() const { return name_; }
    // Ends the server and waits until it has gone: every connection to it is then broken.
    void End() { server_.Kill(); }

  private:
    ChildProcess server_;
    std::string name_;
};

}  // namespace test
