#pragma once
// The real programs at a practice table: the practice server with bots that move at once, and
// the lobby stand-in starting the real table client for the player, headless or in a window on
// the test run's X display.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/picture.h"
#include "support/files.h"
#include "support/process.h"
#include "support/world.h"

namespace test {

struct PracticeOptions {
    int seed = 0;
    int turnSeconds = 2;
    // In a window on $DISPLAY instead of headless.
    bool windowed = false;
    // How often the bots chat (the server's --bot-chat).
    std::string botChat = "never";
    // A table with props: the server's props with a chest for the player at every hand end, the
    // client's props switch on and the practice plug-in in its program folder.
    bool props = false;
    // With props, the plug-in's library in the client's program folder is a link to this file
    // rather than to the practice plug-in the build makes.
    std::filesystem::path plugin{};
    // Further arguments of the practice server.
    std::vector<std::string> serverArgs{};
    // The client watches seat 2's player (a bot) instead of playing, started by the lobby
    // under its fixed caption.
    bool watch = false;
    // The lobby's command line for the client, in place of the practice table's: for a game
    // server of the test's own (the practice server then serves only the video relay).
    std::string commandLine{};
    // The client's trace goes through a named pipe into TracePath(), so that a file-size limit
    // put on the client does not cut the trace itself.
    bool traceThroughPipe = false;
    // Further environment of the server, the lobby stand-in and the client it starts.
    std::vector<std::pair<std::string, std::string>> env{};
    // The stand-in starts the client through this command (a program and its arguments, the
    // client's path and command line after them), as a launcher or the dynamic loader starts it.
    // The client is then a copy of the built program in its program folder (home), which it
    // finds by its own file rather than by TABLECLIENT_HOME.
    std::vector<std::string> launcher{};
    // The screen the client lays its window out for ("800x600"); empty, the client's own.
    std::string screen{};
    // The port the client connects to, given the server's (a relay of the test's own, see
    // tcp_relay.h); none, the server's own.
    std::function<int(int serverPort)> through{};
};

class PracticeTable : public ::testing::Test {
  protected:
    void TearDown() override;

    void Start(const PracticeOptions& options);
    void Start(int seed) { Start(PracticeOptions{.seed = seed}); }
    // The lines of the server so far that begin with a text.
    std::vector<std::string> ServerLines(const std::string& start) const;
    std::filesystem::path TracePath() const { return home.Path() / "trace.txt"; }
    // Whether the practice plug-in's log holds a line beginning with `start` within ms of real
    // time.
    bool PluginLogged(const std::string& start, int ms) const;
    // A picture asked of the client through its request file, written to `png`: its table
    // window, or with "screen" the whole screen with every window at its place, or with
    // "window NAME" that window. False when it was not written within 5 seconds.
    bool ScreenshotTo(const std::filesystem::path& png, const std::string& kind = "");
    // The same picture read back, in a file of the program folder; nullopt when none came.
    std::optional<plat::Bitmap> Screenshot(const std::string& kind = "");

    TempDir runtime, home;
    ChildProcess server, lobby;
    int port = 0;
    int videoPort = 0;  // the practice server's video relay
    std::unique_ptr<PipeIntoFile> tracePipe;

  private:
    int shots_ = 0;
};

// Whether the client's trace holds a line with the fragment within ms of real time.
bool TraceShows(const std::filesystem::path& trace, const std::string& fragment, int ms);

}  // namespace test
