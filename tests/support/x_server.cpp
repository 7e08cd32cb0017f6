#include "support/x_server.h"

#include <unistd.h>

#include <optional>

namespace test {

std::string XServer::Start(const std::string& screen) {
    const char* xvfb = "/usr/bin/Xvfb";
    if (::access(xvfb, X_OK) != 0) return "Xvfb is not installed";
    // -noreset: a server that resets when its last client goes (an xdotool run, a client that
    // ended) drops a connection made while it resets, and the next client found no display.
    if (!server_.Start({xvfb, "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-fp", "built-ins",
                        "-screen", "0", screen + "x24"}))
        return "Xvfb cannot be started";
    // The server writes its display's number once it accepts connections.
    const std::optional<std::string> number = server_.ReadLine(10000);
    if (!number || number->empty()) return "Xvfb did not start";
    name_ = ":" + *number;
    return "";
}

}  // namespace test
