// The real programs through a whole connection lifecycle: the lobby stand-in starts the table
// client, which logs in to the practice server directly or through microsocks with a user and a
// password, answers the lobby's messages, wins back a server that went away, and ends once the
// lobby window is gone.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "support/files.h"
#include "support/microsocks.h"
#include "support/practice_table.h"
#include "support/process.h"
#include "support/raw_listener.h"
#include "support/real_clock.h"
#include "support/world.h"
#include "support/x_message_box.h"
#include "support/x_server.h"
#include "support/x_window_manager.h"

namespace {

using test::BuiltProgram;
using test::ChildProcess;

using test::HexOf;
using test::LoginHex;

struct Lifecycle : ::testing::Test {
    test::TempDir runtime, home;
    std::unique_ptr<ChildProcess> server;
    ChildProcess lobby;
    int port = test::FreePort();
    std::vector<std::pair<std::string, std::string>> env;

    void SetUp() override {
        env = {{"TABLECLIENT_RUNTIME", runtime.Path().string()},
               {"TABLECLIENT_HOME", home.Path().string()},
               {"TABLECLIENT_HEADLESS", "1"},
               {"TABLECLIENT_TRACE", (home.Path() / "trace.txt").string()},
               // No camera and no video relay: these tests follow the game's connection.
               {"TABLECLIENT_CAMERA", "none"},
               {"TABLECLIENT_VIDEO_PORT", std::to_string(test::FreePort())}};
    }
    // (Re)starts the practice server on the fixture's port, answering only the log-in and the
    // reconnect: these tests follow the connection, not a game.
    void StartServer() {
        server = std::make_unique<ChildProcess>();
        ASSERT_TRUE(server->Start(
            {BuiltProgram("practice-server"), "--login-only", "--port", std::to_string(port)}));
        ASSERT_TRUE(server->WaitFor("listening " + std::to_string(port), 5000));
    }
    // The fixture's environment for a client in a window on a display of the test's own, its
    // trace in a file of its own.
    std::vector<std::pair<std::string, std::string>> WindowedEnv(
        const test::XServer& display, const std::filesystem::path& trace) const {
        auto windowed = env;  // the later settings take the place of the fixture's
        windowed.push_back({"TABLECLIENT_HEADLESS", "0"});
        windowed.push_back({"DISPLAY", display.Name()});
        windowed.push_back({"TABLECLIENT_SOUND", "none"});
        windowed.push_back({"TABLECLIENT_TRACE", trace.string()});
        windowed.push_back(test::kNoSessionBus);
        return windowed;
    }
    void StartLobby(const std::string& commandLine) {
        ASSERT_TRUE(lobby.Start(
            {BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--", commandLine}, env));
    }
    void TearDown() override {
        if (HasFailure()) {
            for (const std::string& l : lobby.Lines())
                std::printf("lobby: %s\n", l.c_str());
            if (server)
                for (const std::string& l : server->Lines())
                    std::printf("server: %.60s\n", l.c_str());
        }
        lobby.WriteLine("quit");
        lobby.Wait(5000);
    }
};

TEST_F(Lifecycle, ThroughAProxyWithPasswordTheClientLogsInAndWinsBackTheServer) {
    ASSERT_TRUE(test::Microsocks::Available())
        << "microsocks is missing: tools/install-deps.sh installs it";
    test::Microsocks socks;
    ASSERT_TRUE(socks.Start("alice", "s3cret"));
    StartServer();
    StartLobby("bob$T1CKET$127.0.0.1$" + std::to_string(port) + "$一号桌$5$127.0.0.1$" +
               std::to_string(socks.Port()) + "$alice$s3cret$1$Lobby E2E$Table$0$0$");
    EXPECT_TRUE(server->WaitFor("received 1 18 " + LoginHex("bob", "T1CKET"), 10000));
    EXPECT_TRUE(server->WaitFor("sent 1 18", 5000));
    EXPECT_TRUE(lobby.WaitFor("message 771 0 0", 5000));

    // The server goes away mid-session and comes back on the same port.
    server->Kill();
    ::usleep(1500 * 1000);
    StartServer();
    // Nothing was dispatched with an echo token and no reconnect number was given: the request is
    // the log-in with command 28.
    EXPECT_TRUE(server->WaitFor("received 1 28 " + LoginHex("bob", "T1CKET", 28), 20000));
    EXPECT_TRUE(server->WaitFor("sent 1 29", 5000));

    // Once the lobby window is gone, the next loss of the connection ends the client.
    lobby.WriteLine("close");
    ASSERT_TRUE(lobby.WaitFor("window closed", 5000));
    server->Kill();
    EXPECT_TRUE(lobby.WaitFor("client exited 0", 10000));
}

TEST_F(Lifecycle, TheLobbysMessagesDriveTheRealClient) {
    StartServer();
    StartLobby("carol$TK$127.0.0.1$" + std::to_string(port) +
               "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$");
    ASSERT_TRUE(server->WaitFor("sent 1 18", 10000));
    // Entered twice: the log-in went out, and it was welcomed.
    ASSERT_TRUE(lobby.WaitFor("message 771 0 0", 5000));
    ASSERT_TRUE(lobby.WaitFor("message 771 0 0", 5000));
    const std::string leave =
        "received 1 16 " + HexOf(std::string(3, '\0') + '\x10') + std::string(2 * 268, '0');

    lobby.WriteLine("post 1125");  // status query: no hand runs
    EXPECT_TRUE(lobby.WaitFor("message 1024 0 0", 5000));

    lobby.WriteLine("post 771");  // close request: the leave packet, then the idle reply
    EXPECT_TRUE(server->WaitFor(leave, 5000));
    EXPECT_TRUE(lobby.WaitFor("message 1024 0 0", 5000));

    lobby.WriteLine("post 22");  // reconnect request: a new log-in
    EXPECT_TRUE(server->WaitFor("received 2 18 " + LoginHex("carol", "TK"), 5000));
    EXPECT_TRUE(server->WaitFor("sent 2 18", 5000));
    EXPECT_TRUE(lobby.WaitFor("message 771 0 0", 5000));
    EXPECT_TRUE(lobby.WaitFor("message 771 0 0", 5000));

    lobby.WriteLine("post 1024");  // forced close: the leave packet and no reply
    EXPECT_TRUE(server->WaitFor("received 2 16 ", 5000));
    // The socket closes at the end of the leave; a request before that would be undone by it.
    EXPECT_TRUE(server->WaitFor("closed 2", 5000));

    lobby.WriteLine("post 771");  // close request with no connection: only the idle reply
    EXPECT_TRUE(lobby.WaitFor("message 1024 0 0", 5000));

    lobby.WriteLine("post 22");
    EXPECT_TRUE(server->WaitFor("sent 3 18", 5000));
    lobby.WriteLine("close");
    ASSERT_TRUE(lobby.WaitFor("window closed", 5000));
    server->Kill();
    EXPECT_TRUE(lobby.WaitFor("client exited 0", 10000));
    for (const std::string& line : lobby.Lines()) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
}

// A runtime folder that cannot hold the window registry or the single-instance lock ends the
// real client at once, with its own status and the reason in the trace.
TEST_F(Lifecycle, ARuntimeFolderThatCannotHoldTheRegistryOrTheLockEndsTheClient) {
    struct Case {
        const char* what;
        const char* made;  // under a scratch folder whose "runtime" is the runtime folder
        bool folder;       // made as a folder, else as an empty file
        const char* reason;
        const char* named;  // the path the reason names
    };
    const char* registry = "the window registry cannot be kept: ";
    const char* lock = "the single-instance lock cannot be taken: ";
    const Case cases[] = {
        {"a file named windows", "runtime/windows", false, registry, "runtime/windows"},
        {"a folder named instance.lock", "runtime/instance.lock", true, lock,
         "runtime/instance.lock"},
        {"a file in the folder's place", "runtime", false, registry, "runtime/windows"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::TempDir scratch;
        const std::filesystem::path made = scratch.Path() / k.made;
        std::filesystem::create_directories(made.parent_path());
        if (k.folder) {
            std::filesystem::create_directory(made);
        } else {
            test::WriteAll(made, "");
        }
        const std::filesystem::path trace = scratch.Path() / "trace.txt";
        auto runEnv = env;  // the later settings take the place of the fixture's
        runEnv.push_back({"TABLECLIENT_RUNTIME", (scratch.Path() / "runtime").string()});
        runEnv.push_back({"TABLECLIENT_TRACE", trace.string()});
        ChildProcess client;
        ASSERT_TRUE(client.Start({BuiltProgram("tableclient"),
                                  "erin$TK$127.0.0.1$1$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$"},
                                 runEnv));
        EXPECT_EQ(client.Wait(10000), 9);
        const std::string expected =
            std::string("end 9: ") + k.reason + (scratch.Path() / k.named).string() + ": ";
        EXPECT_NE(test::ReadAll(trace).find(expected), std::string::npos) << test::ReadAll(trace);
    }
}

// The X server of a windowed client goes away: the client ends as after an error no handler
// catches, the lobby's window restored and the end in the trace, where Xlib would have ended it
// with neither. A lobby window that went first (as one on the same display goes with it) is not
// restored, and the end keeps its status.
TEST_F(Lifecycle, ALostDisplayEndsTheClientWithTheLobbyRestored) {
    StartServer();
    for (bool lobbyThere : {true, false}) {
        SCOPED_TRACE(lobbyThere ? "the lobby there" : "the lobby gone");
        test::XServer display;
        if (std::string why = display.Start(); !why.empty()) GTEST_SKIP() << why;
        const std::filesystem::path trace = home.Path() / (lobbyThere ? "there.txt" : "gone.txt");
        const auto runEnv = WindowedEnv(display, trace);
        ChildProcess standin;
        ASSERT_TRUE(standin.Start(
            {BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--",
             "gina$TK$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$"},
            runEnv));
        // The log-in went out, and it was welcomed, in a window on the display.
        ASSERT_TRUE(standin.WaitFor("message 771 0 0", test::kRealWaitMs));
        ASSERT_TRUE(standin.WaitFor("message 771 0 0", test::kRealWaitMs));
        if (!lobbyThere) {
            standin.WriteLine("close");
            ASSERT_TRUE(standin.WaitFor("window closed", 5000));
        }
        const auto before = static_cast<std::ptrdiff_t>(standin.Lines().size());
        display.End();
        EXPECT_TRUE(standin.WaitFor("client exited ", test::kRealWaitMs));
        EXPECT_EQ(standin.Lines().back(), "client exited 1");
        EXPECT_EQ(std::find(standin.Lines().begin() + before, standin.Lines().end(), "restore") !=
                      standin.Lines().end(),
                  lobbyThere)
            << "the lobby's window restored when it is there";
        const std::string ended = test::ReadAll(trace);
        EXPECT_NE(
            ended.find("end 1: unhandled run-time error: the connection to the display was lost"),
            std::string::npos)
            << ended;
        standin.WriteLine("quit");
        standin.Wait(5000);
    }
}

// Started without the lobby on a display that has only the X server's built-in fonts (and no
// window manager), the client says why in a box of its own: a window titled 警告 that holds the
// keyboard, with its text drawn; it waits for the player, and Return ends the client with the
// status of a start without a command line, after the box.
TEST_F(Lifecycle, WithoutTheLobbyTheClientSaysSoInABoxOnABareDisplayAndReturnEndsIt) {
    test::XServer display;
    if (std::string why = display.Start(); !why.empty()) GTEST_SKIP() << why;
    if (!test::XDoTool("version", display.Name())) GTEST_SKIP() << "xdotool is not installed";
    const std::filesystem::path trace = home.Path() / "box.txt";
    ChildProcess client;
    ASSERT_TRUE(client.Start({BuiltProgram("tableclient")}, WindowedEnv(display, trace)));
    const std::optional<unsigned long> box =
        test::MessageBoxShown("警告", display.Name(), client.Pid());
    ASSERT_TRUE(box) << "the box shows and holds the keyboard";
    const std::optional<plat::Bitmap> picture = test::WindowPicture(*box, display.Name());
    ASSERT_TRUE(picture);
    int ink = 0;
    for (uint32_t p : picture->pixels)
        ink += (p & 0xFFFFFFu) < 0x404040u ? 1 : 0;
    EXPECT_GT(ink, 50) << "the text is drawn";
    EXPECT_FALSE(client.Wait(1000).has_value()) << "the client waits for the player";
    EXPECT_EQ(test::ReadAll(trace).find("end "), std::string::npos) << "no end before the answer";
    ASSERT_TRUE(test::AnswerMessageBox(*box, test::BoxAnswer::Return, display.Name()));
    EXPECT_EQ(client.Wait(test::kRealWaitMs), 2);
    const std::string lines = test::ReadAll(trace);
    const size_t shown = lines.find("msgbox 警告: 本游戏需从游戏大厅中启动！\n");
    EXPECT_NE(shown, std::string::npos) << lines;
    EXPECT_GT(lines.find("end 2: no command line\n"), shown) << lines;
}

// With a display the screen is the display's, unless TABLECLIENT_SCREEN sets a size that it can
// take; the window follows the screen: the table's 1024 x 768 and its frame where they fit, else
// the screen.
TEST_F(Lifecycle, WithADisplayTheScreenIsTheDisplaysUnlessASizeIsSet) {
    StartServer();
    struct Case {
        const char* screen;  // TABLECLIENT_SCREEN; "" unset
        int width, height;   // the table window's
    };
    const Case cases[] = {{"", 800, 600}, {"a size", 800, 600}, {"1280x1024", 1040, 796}};
    test::XServer display;
    if (std::string why = display.Start("800x600"); !why.empty()) GTEST_SKIP() << why;
    if (!test::XDoTool("version", display.Name())) GTEST_SKIP() << "xdotool is not installed";
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("TABLECLIENT_SCREEN=") + k.screen);
        auto runEnv = WindowedEnv(display, home.Path() / "screen.txt");
        if (*k.screen) runEnv.push_back({"TABLECLIENT_SCREEN", k.screen});
        ChildProcess standin;
        ASSERT_TRUE(standin.Start(
            {BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--",
             "hugo$TK$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$"},
            runEnv));
        int width = 0, height = 0;
        EXPECT_TRUE(test::WaitUntil([&] {
            const auto id = test::XDoTool("search --onlyvisible --name '^Table$'", display.Name());
            if (!id || id->empty()) return false;
            const auto shell = test::XDoTool(
                "getwindowgeometry --shell " + id->substr(0, id->find('\n')), display.Name());
            return shell && shell->find("WIDTH=") != std::string::npos &&
                   std::sscanf(shell->c_str() + shell->find("WIDTH="), "WIDTH=%d\nHEIGHT=%d",
                               &width, &height) == 2;
        }));
        EXPECT_EQ(width, k.width);
        EXPECT_EQ(height, k.height);
        standin.WriteLine("quit");
        // The client has gone, its lock free for the next case's, once the stand-in has ended.
        EXPECT_TRUE(standin.Wait(test::kRealWaitMs));
        if (HasFailure()) {
            while (standin.ReadLine(100)) {  // what it printed meanwhile
            }
            for (const std::string& l : standin.Lines())
                std::printf("lobby: %s\n", l.c_str());
            std::printf("client: %s\n", test::ReadAll(home.Path() / "screen.txt").c_str());
        }
    }
}

// The X server ends at moments of the client's start (the client started without the lobby, so
// that it shows its box and waits there): from before the client has opened the display to the
// box waiting for the player. Each run ends with its end in the trace: with the status of a lost
// display once the client had it (as an unhandled run-time error once the client is there to
// take it, before that as the platform's own end), or, when it was gone before the client could
// open it, headless with the status of a start without a command line (the box answered at once).
TEST_F(Lifecycle, ADisplayLostAtAnyMomentOfTheStartEndsTheClientWithItsEndInTheTrace) {
    const std::regex lost(
        "(^|\n)end 1: (unhandled run-time error: )?the connection to the "
        "display was lost\n");
    const std::string headless = "end 2: no command line\n";
    // Milliseconds after the client's start; -1: once its box shows.
    for (int delay : {0, 5, 15, 30, 60, 120, -1}) {
        SCOPED_TRACE(delay);
        test::XServer display;
        if (std::string why = display.Start(); !why.empty()) GTEST_SKIP() << why;
        const std::filesystem::path trace = home.Path() / ("lost" + std::to_string(delay) + ".txt");
        ChildProcess client;
        ASSERT_TRUE(client.Start({BuiltProgram("tableclient")}, WindowedEnv(display, trace)));
        if (delay >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        } else {
            ASSERT_TRUE(test::TraceShows(trace, "msgbox ", test::kRealWaitMs));
        }
        display.End();
        const std::optional<int> status = client.Wait(test::kRealWaitMs);
        ASSERT_TRUE(status) << "the client ended";
        const std::string lines = test::ReadAll(trace);
        if (delay < 0 || *status == 1) {
            EXPECT_EQ(*status, 1);
            EXPECT_TRUE(std::regex_search(lines, lost)) << lines;
        } else {
            EXPECT_EQ(*status, 2);
            EXPECT_NE(lines.find(headless), std::string::npos) << lines;
        }
    }
}

// A run-time error whose client finds no lobby window to restore ends it with the status of a
// run-time error all the same, and the trace says why: here a start-up that fails on a props
// parameter beyond 16 bits, after the lobby's caption ("Gone Lobby", a window nobody has) was
// read.
TEST_F(Lifecycle, ARunTimeErrorWithTheLobbyGoneEndsWithItsOwnStatus) {
    ChildProcess client;
    ASSERT_TRUE(client.Start({BuiltProgram("tableclient"),
                              "erin$TK$127.0.0.1$1$一号桌$0$$0$$$1$Gone Lobby$Table$99999$0$"},
                             env));
    EXPECT_EQ(client.Wait(10000), 1);
    const std::string trace = test::ReadAll(home.Path() / "trace.txt");
    EXPECT_NE(trace.find("end 1: start-up failed: "), std::string::npos) << trace;
}

// A command line the real client cannot use ends it at start-up, with the status of a run-time
// error and the field named in the trace, instead of leaving it at "正在连接服务器..." for ever: a
// word (a spectator's line without a field), a player's line without its port, an empty host, a
// port out of range.
TEST_F(Lifecycle, ACommandLineTheClientCannotUseEndsItAtStartUpNamingTheField) {
    const std::string tail = "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$";
    const struct {
        std::string line, reason;
    } cases[] = {
        {"garbage", R"(a spectator's line (one that does not end in "$") ends before field 1)"},
        {"erin$TK$127.0.0.1$", "a player's line ends before field 4 (the server's port)"},
        {"erin$TK$$1" + tail, R"(field 3 (the server's host) is "": no host)"},
        {"erin$TK$127.0.0.1$65536" + tail,
         R"(field 4 (the server's port) is "65536": no port 1 to 65535)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        const std::filesystem::path trace = home.Path() / "refused.txt";
        std::filesystem::remove(trace);
        auto runEnv = env;
        runEnv.push_back({"TABLECLIENT_TRACE", trace.string()});
        ChildProcess client;
        ASSERT_TRUE(client.Start({BuiltProgram("tableclient"), k.line}, runEnv));
        EXPECT_EQ(client.Wait(test::kRealWaitMs), 1);
        const std::string traced = test::ReadAll(trace);
        EXPECT_NE(traced.find("end 1: start-up failed: " + k.reason), std::string::npos) << traced;
    }
}

// A server that refuses the connection leaves the client at the connecting message, telling the
// lobby so each second, and the trace says where it went and why it failed.
TEST_F(Lifecycle, AServerThatRefusesTheConnectionIsNamedInTheTrace) {
    StartLobby("erin$TK$127.0.0.1$" + std::to_string(port) +
               "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$");
    EXPECT_TRUE(test::TraceShows(
        home.Path() / "trace.txt",
        "game connection to 127.0.0.1:" + std::to_string(port) + " failed: Connection refused",
        test::kRealWaitMs));
    EXPECT_TRUE(lobby.WaitFor("message 22 0 0", test::kRealWaitMs));
}

// A game server that accepts the connection and never answers.
class SilentServer {
  public:
    SilentServer() { fd_ = test::ListenOnLoopback(4, port_); }
    ~SilentServer() {
        if (conn_ >= 0) ::close(conn_);
        ::close(fd_);
    }
    int Port() const { return port_; }
    // Takes the waiting connection and drops it.
    void DropConnection() {
        conn_ = ::accept(fd_, nullptr, nullptr);
        ::close(conn_);
        conn_ = -1;
    }

  private:
    int fd_ = -1, conn_ = -1, port_ = 0;
};

TEST_F(Lifecycle, WhileLoggingInACloseRequestIsRefusedAndAVanishedLobbyEndsTheClient) {
    SilentServer silent;
    StartLobby("dave$TK$127.0.0.1$" + std::to_string(silent.Port()) +
               "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$");
    ASSERT_TRUE(lobby.WaitFor("message 771 0 0", 10000));  // the log-in went out
    lobby.WriteLine("post 771");
    EXPECT_TRUE(lobby.WaitFor("message 1126 0 0", 5000));
    lobby.WriteLine("close");
    ASSERT_TRUE(lobby.WaitFor("window closed", 5000));
    silent.DropConnection();
    EXPECT_TRUE(lobby.WaitFor("client exited 0", 10000));
}

}  // namespace

namespace {

// A client whose hard open-file limit (its launcher's `ulimit -n N`) is below what the table needs
// ends at start-up with status 9, the trace saying why, rather than run out of descriptors at the
// table where the lobby's messages could no longer reach it; with enough it plays within the
// lobby's reach (a status query answered, a close request ending it with 0). Below what the
// loader itself needs it ends at once, not with 0. (Before, a client that could not register its
// window held the single-instance lock out of the lobby's reach until killed.)
TEST_F(Lifecycle, AClientWithTooFewDescriptorsEndsAtStartUpWithTheReason) {
    StartServer();
    struct Case {
        int limit;
        bool soft;   // only the soft limit set (ulimit -S), which the client raises
        int opened;  // descriptors the launcher leaves open beyond the standard three
    };
    std::vector<Case> cases;
    for (int limit : {3, 4, 5, 6, 7, 8, 9, 10, 63, 64})
        cases.push_back({limit, false, 0});
    // A launcher's open descriptors count against the limit beside the table's own.
    cases.push_back({64, false, 56});
    cases.push_back({120, false, 56});
    cases.push_back({64, true, 56});
    for (const Case& k : cases) {
        const int limit = k.limit;
        const std::string ulimit =
            std::string("ulimit ") + (k.soft ? "-S " : "") + "-n " + std::to_string(limit);
        SCOPED_TRACE(ulimit + ", " + std::to_string(k.opened) + " more open");
        test::TempDir scratch;
        const std::filesystem::path launch = scratch.Path() / "launch-client";
        test::WriteAll(launch, "#!/bin/bash\n" + ulimit + "\nfor ((fd = 3; fd < " +
                                   std::to_string(3 + k.opened) +
                                   "; ++fd)); do eval \"exec $fd</dev/null\"; done\nexec '" +
                                   BuiltProgram("tableclient") + "' \"$@\"\n");
        std::filesystem::permissions(launch, std::filesystem::perms::owner_all);
        const std::filesystem::path trace = scratch.Path() / "trace.txt";
        auto runEnv = env;  // the later settings take the place of the fixture's
        runEnv.push_back({"TABLECLIENT_RUNTIME", (scratch.Path() / "runtime").string()});
        runEnv.push_back({"TABLECLIENT_TRACE", trace.string()});
        ChildProcess standin;
        ASSERT_TRUE(standin.Start(
            {BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--client", launch.string(),
             "--",
             "fay$TK$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$"},
            runEnv));
        // The lobby asks for the client's state until its window answers or the client ends.
        std::optional<int> status;
        bool answered = false;
        test::WaitUntil(
            [&] {
                for (const std::string& line : standin.Lines())
                    if (line.rfind("client exited ", 0) == 0) status = std::stoi(line.substr(14));
                return status || answered;
            },
            10000,
            [&] {
                standin.WriteLine("post 1125");
                answered = standin.WaitFor("message 1024 0 0", 200);
            });
        if (k.soft || limit >= 64 + k.opened) {
            EXPECT_TRUE(answered) << "plays within the lobby's reach";
            standin.WriteLine("post 16");  // the window closed, as the lobby's close does
            EXPECT_TRUE(standin.WaitFor("client exited 0", test::kRealWaitMs));
        } else {
            // The fewest may leave the dynamic loader itself without a descriptor for a library
            // (the descriptors the client inherits count too): it ends then, with 127.
            ASSERT_TRUE(status) << "ends at once";
            EXPECT_NE(*status, 0);
            if (*status == 9 || limit >= 10) {
                EXPECT_EQ(*status, 9);
                const std::string more = k.opened > 0 ? ", and " + std::to_string(k.opened) +
                                                            " more were open at the start"
                                                      : "";
                EXPECT_NE(test::ReadAll(trace).find(
                              "end 9: too few descriptors: at most " + std::to_string(limit) +
                              " open files, the table needs 64" + more + "\n"),
                          std::string::npos)
                    << test::ReadAll(trace);
            }
        }
        standin.WriteLine("quit");
        standin.Wait(5000);
    }
}

}  // namespace
