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
    // A table with props: the server's props with a chest for the player at every hand end, the
    // client's props switch on and the practice plug-in in its program folder.
    bool props = false;
};

class PracticeTable : public ::testing::Test {
  protected:
    void TearDown() override;

    void Start(const PracticeOptions& options);
    void Start(int seed) { Start(PracticeOptions{.seed = seed}); }
    // The lines of the server so far that begin with a text.
    std::vector<std::string> ServerLines(const std::string& start) const;
    std::filesystem::path TracePath() const { return home.Path() / "trace.txt"; }

    TempDir runtime, home;
    ChildProcess server, lobby;
    int port = 0;
    int videoPort = 0;  // the practice server's video relay
};

// Whether the client's trace holds a line with the fragment within ms of real time.
bool TraceShows(const std::filesystem::path& trace, const std::string& fragment, int ms);

}  // namespace test
