#pragma once
// A real SOCKS5 server for the tests: Debian's microsocks on a free port of 127.0.0.1.
#include <string>

#include "support/process.h"

namespace test {

class Microsocks {
  public:
    // Whether the microsocks program is installed.
    static bool Available();
    // Starts it, with user and password when they are given; false when it does not come up.
    bool Start(const std::string& user = "", const std::string& password = "");
    int Port() const { return port_; }
    // Stops it (also done on destruction).
    void Stop() { process_.Kill(); }

  private:
    ChildProcess process_;
    int port_ = 0;
};

// A free TCP port of 127.0.0.1 at the time of asking.
int FreePort();

}  // namespace test
