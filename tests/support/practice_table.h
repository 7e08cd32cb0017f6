#pragma once
// The real programs at a practice table: the practice server with bots that move at once, and
// the lobby stand-in starting the real table client for the player, headless or in a window on
// the test run's X display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/world.h"

namespace test {

struct PracticeOptions {
    int seed = 0;
    int turnSeconds = 2;
    // In a window on $DISPLAY instead of headless.
    bool windowed = false;
    // Further arguments of the practice server.
    std::vector<std::string> serverArgs{};
    // The client watches seat 2's player (a bot) instead of playing, started by the lobby
    // under its fixed caption.
    bool watch = false;
};

class PracticeTable : public ::testing::Test {
  protected:
    void TearDown() override;

    void Start(const PracticeOptions& options);
    void Start(int seed) { Start(PracticeOptions{.seed = seed}); }
    // The lines of the server so far that begin with a text.
    std::vector<std::string> ServerLines(const std::string& start) const;
    std::filesystem::path TracePath() const { return home.Path() / "trace.txt"; }
    // A picture of the table window, or of the client's window of that name, asked of the client
    // through its request file; false when it was not written within a few seconds.
    bool Screenshot(const std::filesystem::path& png, const std::string& window = "");

    TempDir runtime, home;
    ChildProcess server, lobby;
    int port = 0;
    int videoPort = 0;  // the practice server's video relay
};

// Whether the client's trace holds a line with the fragment within ms of real time.
bool TraceShows(const std::filesystem::path& trace, const std::string& fragment, int ms);

}  // namespace test
