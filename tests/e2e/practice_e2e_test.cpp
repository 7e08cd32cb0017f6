// The real programs at a practice table: the lobby stand-in starts the table client headless
// against the practice server with bots at once and a short turn time. (A whole hand played by
// the countdown is a test of the practice folder, on the simulated clock.)
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "client/client.h"
#include "platform/render/geometry.h"
#include "platform/render/png.h"
#include "restore/restore_fixture.h"
#include "support/files.h"
#include "support/library_bytes.h"
#include "support/practice_table.h"
#include "support/process.h"
#include "support/real_clock.h"
#include "support/screenshots.h"
#include "support/table_client.h"
#include "support/tcp_relay.h"
#include "support/world.h"
#include "window/main_form.h"

namespace {

using test::PracticeTable;
using test::TraceShows;

TEST_F(PracticeTable, TheRealClientIsSeatedAndTakesTheHandsStream) {
    Start(12);
    ASSERT_TRUE(server.WaitFor("received 1 18 ", 15000)) << "the log-in";
    // The client's ready countdown of 15 seconds answers the ready round.
    ASSERT_TRUE(server.WaitFor("received 1 16 ", 20000)) << "the ready answer";
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 10000));
    // The seating series ends with the seat-wind draw, whose sound the client records (the
    // program folder has no sound files beside it: the sound is only looked for).
    EXPECT_TRUE(TraceShows(TracePath(), "qupai.wav", 10000)) << "the seat-wind draw";
    ASSERT_TRUE(server.WaitFor("sent 1 6", 10000)) << "the hand's stream went out";
    // The client takes the rest of the stream and stays at the table; its countdown answers
    // its turns on the real clock in the server's time: the server takes the moves and never
    // makes one for the player.
    EXPECT_FALSE(lobby.WaitFor("client exited", 3000));
    EXPECT_FALSE(TraceShows(TracePath(), "end ", 0));
    ASSERT_TRUE(server.WaitFor("received 1 2 ", 20000)) << "the countdown's discard";
    EXPECT_TRUE(server.WaitFor("sent 1 2", 5000)) << "the discard announced";
    EXPECT_TRUE(ServerLines("table 1: seat 0 did not answer").empty());
    EXPECT_TRUE(ServerLines("refused").empty());

    // Video, after the first discard: pictures of the window show the own pattern over the own
    // head and the three bots' patterns in their panels, and a later picture shows each moving
    // (however late the frames come on a busy machine).
    // Where the panels are, from a client of the same screen laid out in this process.
    test::TableClient model;
    ASSERT_TRUE(model.connected);
    MainForm& m = model.m();
    std::array<plat::render::Rect, 4> panels;
    for (int k = 0; k <= 3; ++k)
        panels[k] =
            plat::render::Locate(k == 0 ? static_cast<const plat::Control&>(m.Tou[0]) : m.vshow1[k])
                .bounds;
    auto colours = [](const plat::Bitmap& b, const plat::render::Rect& r) {
        std::set<uint32_t> seen;
        for (int y = r.y0; y < r.y1 && y < b.height; ++y)
            for (int x = r.x0; x < r.x1 && x < b.width; ++x)
                seen.insert(b.At(x, y));
        return seen.size();
    };
    std::optional<plat::Bitmap> first;
    std::array<size_t, 4> shown{};
    const bool patterned = test::WaitUntil(
        [&] {
            first = Screenshot();
            if (!first) return false;
            for (int k = 0; k <= 3; ++k)
                shown[k] = colours(*first, panels[k]);
            return std::all_of(shown.begin(), shown.end(), [](size_t n) { return n > 8; });
        },
        test::kRealWaitMs, {}, 250);
    for (int k = 0; k <= 3; ++k)
        EXPECT_GT(shown[k], 8u) << "a pattern is shown in panel " << k;
    ASSERT_TRUE(patterned && first);
    std::array<int, 4> changed{};
    test::WaitUntil(
        [&] {
            const std::optional<plat::Bitmap> later = Screenshot();
            if (!later) return false;
            for (int k = 0; k <= 3; ++k) {
                const plat::render::Rect& r = panels[k];
                changed[k] = 0;
                for (int y = r.y0; y < r.y1 && y < later->height; ++y)
                    for (int x = r.x0; x < r.x1 && x < later->width; ++x)
                        changed[k] += first->At(x, y) != later->At(x, y);
            }
            for (int k = 0; k <= 3; ++k)
                if (changed[k] <= panels[k].Width() * panels[k].Height() / 50) return false;
            return true;
        },
        test::kRealWaitMs, {}, 250);
    for (int k = 0; k <= 3; ++k)
        EXPECT_GT(changed[k], panels[k].Width() * panels[k].Height() / 50)
            << "the picture moves in panel " << k;
}

// Several hands at two-second turns, every answer of the player made by the real client's
// countdowns: its turns and claim offers, the ready round and the question after each hand. The
// server takes each answer in its time and never answers for the player.
TEST_F(PracticeTable, TheRealClientsCountdownPlaysSeveralHandsAndIsNeverAnsweredFor) {
    Start(29);  // two short hands
    ASSERT_TRUE(server.WaitFor("table 1: hand 3 starts", 600000));
    EXPECT_TRUE(ServerLines("refused").empty()) << ServerLines("refused").front();
    EXPECT_TRUE(ServerLines("table 1: seat 0 did not answer").empty());
    EXPECT_TRUE(ServerLines("table 1: the player did not answer").empty());
    EXPECT_GE(ServerLines("received 1 16 ").size(), 3u) << "the ready answers";
    EXPECT_GE(ServerLines("received 1 2 ").size(), 4u) << "the discards";
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

}  // namespace

namespace {

// Props with the practice plug-in, headless: after the first hand the own chests show (a
// picture of them), the chest opens by its countdown and the settlement follows; the plug-in's
// log holds its calls in order and no props procedure is a stand-in. (The report of the chest
// after the next hand's start, where the server books its gold, is a test of the practice folder,
// on the simulated clock.)
TEST_F(PracticeTable, TheRealClientWithThePracticePluginOpensItsChest) {
    Start({.seed = 1, .props = true});
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 40000));
    ASSERT_TRUE(PluginLogged("GetScoreInfo 1", 120000)) << "the chests";
    EXPECT_TRUE(ScreenshotTo(test::ScreenshotFile("practice_props_chests.png")));
    ASSERT_TRUE(PluginLogged("ShowGif 1 1", 10000)) << "the chest opened by its countdown";

    // The plug-in's calls in order, to the settlement's InitShowNext after the opened chest
    // (clearing the props display before the hand calls it too).
    const std::vector<std::string> order = {"Initdll",      "GetBaoInfo", "InitShowEnd",
                                            "GetScoreInfo", "ShowGif",    "InitShowNext"};
    auto callsInOrder = [&] {
        std::ifstream log(home.Path() / "practice-plugin.log");
        size_t next = 0;
        for (std::string line; std::getline(log, line);)
            if (next < order.size() && line.substr(0, line.find(' ')) == order[next]) ++next;
        return next;
    };
    test::WaitUntil([&] { return callsInOrder() == order.size(); });
    EXPECT_EQ(callsInOrder(), order.size()) << "the plug-in's calls in order, to the settlement";
    EXPECT_FALSE(TraceShows(TracePath(), "stand-in ", 0));
    EXPECT_TRUE(ServerLines("refused").empty());
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

// The server drops the connection in the middle of the first hand: the real client wins it
// back, the table is restored at the next turn, and the hand plays on: the client's next discard,
// made by its countdown, is taken on the new connection (a picture of the restored table, played
// on by that discard, is kept). (The restored hand played to its end and the next hand's start
// are a test of the practice folder, on the simulated clock.)
TEST_F(PracticeTable, TheRealClientWinsBackItsConnectionAndTheRestoredHandPlaysOn) {
    Start(test::PracticeOptions{.seed = 12, .serverArgs = {"--drop-at-discard", "6"}});
    ASSERT_TRUE(server.WaitFor("table 1: the test hook drops the player's connection", 40000));
    ASSERT_TRUE(server.WaitFor("table 1: the player is back", 40000)) << "the reconnect";
    ASSERT_TRUE(server.WaitFor("table 1: the player's table is restored", 20000));
    ASSERT_TRUE(server.WaitFor("received 2 2 ", 60000)) << "a discard after the restore";
    const std::filesystem::path png = test::ScreenshotFile("practice_restored_table.png");
    EXPECT_TRUE(ScreenshotTo(png)) << "a picture of the restored table";
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
    EXPECT_TRUE(ServerLines("refused").empty());
}

}  // namespace

namespace {

// A spectator's client started by the lobby: it watches a table of four bots through a hand to
// its result board (pictures of the table in the middle of the hand and of the board).
TEST_F(PracticeTable, TheRealClientWatchesAFourBotHandToTheBoard) {
    // A short hand: its board comes some fifteen seconds after the seating.
    Start(test::PracticeOptions{.seed = 1, .watch = true});
    ASSERT_TRUE(server.WaitFor("table 1: a spectator is seated", 20000));
    ASSERT_TRUE(server.WaitFor("sent 1 2", 10000)) << "a discard after the seating";
    // The client has shown a discard once its voice has played.
    EXPECT_TRUE(TraceShows(TracePath(), "/common/dailan/", test::kRealWaitMs));
    const std::filesystem::path table = test::ScreenshotFile("practice_watched_table.png");
    EXPECT_TRUE(ScreenshotTo(table)) << "the watched table in the middle of the hand";
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 ends", 120000));
    // The client holds each discard a second and each claim two: the board comes a while after
    // the server's end of the hand.
    const std::filesystem::path board = test::ScreenshotFile("practice_watched_board.png");
    EXPECT_TRUE(test::WaitUntil([&] { return ScreenshotTo(board, "window Score"); }, 180000))
        << "the result board";
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
    EXPECT_TRUE(ServerLines("refused").empty());
}

// A spectator's client started by the lobby watches a table of four bots through a relay that
// is cut twice: each time the client wins its connection back, is seated again as a spectator
// and watches on (the discards it shows play their voices); the table waits for it, and no
// other table is opened.
TEST_F(PracticeTable, TheRealClientWatchingThroughACutConnectionIsSeatedAgainAndWatchesOn) {
    test::World world;  // the relay's loop, run while the test waits
    std::unique_ptr<test::TcpRelay> relay;
    Start(test::PracticeOptions{.seed = 1, .watch = true, .through = [&](int serverPort) {
                                    relay =
                                        std::make_unique<test::TcpRelay>(world.Loop(), serverPort);
                                    return relay->Port();
                                }});
    ASSERT_TRUE(relay);
    const auto serverSays = [&](const std::string& line, int ms) {
        return world.RunUntilReal([&] { return server.WaitFor(line, 10); }, ms);
    };
    // The discards the client has shown: their voices in the trace.
    const auto voices = [&] {
        std::ifstream in(TracePath());
        int n = 0;
        for (std::string l; std::getline(in, l);)
            n += l.find("/common/dailan/") != std::string::npos ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(serverSays("table 1: a spectator is seated", test::kRealWaitMs));
    for (int cut = 1; cut <= 2; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        ASSERT_TRUE(world.RunUntilReal([&] { return voices() > 0; })) << "it watches";
        relay->Cut();
        ASSERT_TRUE(serverSays("table 1: a spectator's connection is gone", test::kRealWaitMs));
        ASSERT_TRUE(serverSays("table 1: a spectator is back", 60000)) << "the reconnect";
        const int before = voices();
        ASSERT_TRUE(serverSays("table 1: a spectator is seated", 60000));
        EXPECT_TRUE(world.RunUntilReal([&] { return voices() > before; }, 60000))
            << "it watches on";
    }
    EXPECT_FALSE(world.RunUntilReal([&] { return lobby.WaitFor("client exited", 10); }, 1000));
    EXPECT_EQ(ServerLines("table 1: a table of four bots").size(), 1u);
    EXPECT_TRUE(ServerLines("table 2").empty()) << "no other table";
    EXPECT_TRUE(ServerLines("table 1: closes").empty());
    EXPECT_TRUE(ServerLines("refused").empty());
}

}  // namespace

namespace {

// Puts a file-size limit on a running process, as `prlimit --fsize` does.
bool LimitFileSizes(pid_t pid, rlim_t bytes) {
    rlimit limit{bytes, RLIM_INFINITY};
    return ::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// A file-size limit put on the running client makes its writes past it fail as on a full disk,
// not end it: a picture asked for is not written and leaves nothing beside its name, and the
// hand's record waits with the reason in the trace, to go in at the next hand's end once the
// limit is gone. The test leaves the client's handling of signals as the client sets it.
TEST_F(PracticeTable, AFileSizeLimitFailsTheWritesPastItAndTheHandsRecordWaits) {
    Start({.seed = 29, .traceThroughPipe = true});
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 40000));
    const pid_t client = test::ChildNamed(lobby.Pid(), "tableclient");
    ASSERT_GT(client, 0);
    ASSERT_TRUE(LimitFileSizes(client, 512));

    const std::filesystem::path png = home.Path() / "limited.png";
    EXPECT_FALSE(ScreenshotTo(png));
    EXPECT_TRUE(TraceShows(TracePath(), "screenshot failed " + png.string(), 0));
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(png.string() + ".tmp"));
    ASSERT_FALSE(lobby.WaitFor("client exited", 0)) << "the client lives on";

    const std::filesystem::path history = home.Path() / "info.wq";
    ASSERT_TRUE(TraceShows(
        TracePath(),
        "ini file not written, " + std::string(std::strerror(EFBIG)) + ": " + history.string(),
        120000))
        << "the first hand's record";
    EXPECT_FALSE(std::filesystem::exists(history));
    EXPECT_FALSE(std::filesystem::exists(history.string() + ".tmp"));
    ASSERT_TRUE(LimitFileSizes(client, RLIM_INFINITY));
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            const std::string held = test::ReadAll(history);
            return held.find("[juNum:1]") != std::string::npos &&
                   held.find("[juNum:2]") != std::string::npos;
        },
        300000))
        << "both hands' records at the second hand's end";
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

}  // namespace

namespace {

// Whether the client answers the lobby's status query within ms of real time: in a hand, or not
// (yet).
bool StatusAnswered(test::ChildProcess& lobby, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        const std::optional<std::string> line =
            left > 0 ? lobby.ReadLine(static_cast<int>(left)) : std::nullopt;
        if (!line) return false;
        if (*line == "message 1125 0 0" || *line == "message 1024 0 0") return true;
    }
}

// The real client whose open-file limit is lowered while it plays to the descriptors it holds
// cannot read the window registry: that is no lobby gone. Minimised by the system, it answers
// the lobby's status query, and at the next hand's deal it takes its window back and minimises
// the lobby window it found last, tells the lobby the hand has started, plays on and stays at
// the table, all on the connections it holds. (Before, it ended with status 0 at that deal, as
// if the lobby had gone, and the lobby's query went unanswered.)
TEST_F(PracticeTable, AClientThatCannotReadTheWindowRegistryStaysAtTheTable) {
    Start(29);
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 40000));
    const auto statusAnswered = [&] { return StatusAnswered(lobby, 10000); };
    // The lobby's connection to the client's window is made, and kept, before the limit.
    lobby.WriteLine("post 1125");
    ASSERT_TRUE(statusAnswered());
    const pid_t client = test::ChildNamed(lobby.Pid(), "tableclient");
    ASSERT_GT(client, 0);
    test::NoMoreOpenFiles limit(client);
    ASSERT_TRUE(limit.Ok());

    lobby.WriteLine("post 274 61472");  // the system minimises the client's window
    lobby.WriteLine("post 1125");
    EXPECT_TRUE(statusAnswered()) << "the status query answered";
    ASSERT_TRUE(server.WaitFor("table 1: hand 2 starts", 300000));
    EXPECT_TRUE(lobby.WaitFor("minimize", 30000)) << "the client's window back at the deal";
    EXPECT_TRUE(lobby.WaitFor("message 1127 0 0", 30000)) << "the hand's start told";
    EXPECT_TRUE(server.WaitFor("received 1 2 ", 60000)) << "a discard in the second hand";
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
}

// A client whose open-file limit is lowered at the table, before the lobby's first message to
// it: the message waits for a descriptor without the client spinning on it meanwhile, and is
// answered once one is free. (Before, the window's socket, readable with a connection it could
// not accept, woke the loop at every pass: a whole core, and the lobby never answered.)
TEST_F(PracticeTable, ALobbyMessageThatFindsNoDescriptorWaitsWithoutBusyingTheClient) {
    Start(30);
    ASSERT_TRUE(server.WaitFor("video login alice", test::kRealWaitMs)) << "seated, video on";
    const pid_t client = test::ChildNamed(lobby.Pid(), "tableclient");
    ASSERT_GT(client, 0);
    std::optional<test::NoMoreOpenFiles> limit(client);
    ASSERT_TRUE(limit->Ok());
    lobby.WriteLine("post 1125");
    const double before = test::CpuSeconds(client);
    EXPECT_FALSE(StatusAnswered(lobby, 2000)) << "no descriptor to take the message with";
    const double used = test::CpuSeconds(client) - before;
    // A client at the table uses a tenth of its time or so (more under the sanitizers); a spinning
    // one takes its whole core.
    EXPECT_LT(used, 1.0) << "the client waited, rather than spin for two seconds";
    limit.reset();
    EXPECT_TRUE(StatusAnswered(lobby, test::kRealWaitMs))
        << "the message taken once a descriptor is free";
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

class PracticeTableStartedWithFewDescriptors : public test::PracticeTable,
                                               public ::testing::WithParamInterface<int> {};

// A client started under a low soft open-file limit (its launcher's `ulimit -S -n N`) takes the
// descriptors it needs within the hard limit: it tries and loads its plug-in, sits down at the
// table with its video logged in at the relay, and the lobby reaches it. Below what the loader
// itself needs, the start ends at once in the loader. (Before, a few descriptors more than the
// start needed gave a client that sat at the table out of the lobby's reach.)
TEST_P(PracticeTableStartedWithFewDescriptors, PlaysWithinReachOfTheLobbyOrEnds) {
    const int soft = GetParam();
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 64)
        GTEST_SKIP() << "the hard open-file limit leaves no room to raise";
    Start({.seed = 1,
           .props = true,
           .launcher = {"sh", "-c", "ulimit -S -n " + std::to_string(soft) + " && exec \"$@\"",
                        "sh"}});
    // The dynamic loader takes a descriptor for each library before the client runs, beside
    // those the client inherits: with the fewest the start ends there, with the loader's 127.
    if (lobby.WaitFor("client exited", soft < 4 ? test::kRealWaitMs : 1000)) {
        EXPECT_EQ(lobby.Lines().back(), "client exited 127");
        EXPECT_LE(soft, 5) << "the loader had descriptors enough";
        return;
    }
    ASSERT_GE(soft, 4) << "ends at once";
    EXPECT_TRUE(PluginLogged("Initdll", test::kRealWaitMs)) << "the plug-in tried and loaded";
    EXPECT_TRUE(server.WaitFor("video login alice", test::kRealWaitMs)) << "seated, video on";
    lobby.WriteLine("post 1125");
    EXPECT_TRUE(StatusAnswered(lobby, test::kRealWaitMs)) << "the lobby answered";
    lobby.WriteLine("post 16");  // the window closed, as the lobby's close does
    EXPECT_TRUE(lobby.WaitFor("client exited 0", test::kRealWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Limits, PracticeTableStartedWithFewDescriptors, ::testing::Range(3, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "UlimitN" + std::to_string(info.param);
                         });

// A props table whose plug-in file is damaged so that loading it would end the process, or is a
// library whose own start ends the process that loads it.
struct DamagedPlugin {
    const char* name;
    std::function<void(test::LibraryBytes&)> damage;
    // How the trace says the load ended the process, after "ends the process that loads it".
    std::string how = "";
    // The client's launcher (PracticeOptions::launcher).
    std::vector<std::string> launcher = {};
    friend void PrintTo(const DamagedPlugin& d, std::ostream* os) { *os << d.name; }
};

// A test library built by tests/props/libs.cmake.
std::filesystem::path TestLibrary(const std::string& name) {
    return std::filesystem::path(TC_BINARY_DIR) / "test-plugins" / name / "plugin" / "tools" /
           "Trovel.so";
}

// The bytes of a test library whose start ends the process that loads it.
test::LibraryBytes EndingLibrary(const std::string& name) {
    return test::ReadBytes(TestLibrary(name));
}

class PracticeTableWithADamagedPlugin : public test::PracticeTable,
                                        public ::testing::WithParamInterface<DamagedPlugin> {};

// The practice plug-in's file damaged as an interrupted copy or a bad update leaves it is no
// plug-in: the trace says why, and the table deals its hand without props. (Before, the real
// client died in the load a second after its start, with no end in the trace.) So is a library
// whose start ends the process with status 0 or 3 (before, the trial took either for a load that
// returned, and the client then ended with it, silently), and the trace says the status also
// when the client's launcher left the ends of its children ignored (the client takes them back).
TEST_P(PracticeTableWithADamagedPlugin, IsNoPluginAndTheHandIsDealt) {
    test::TempDir made;
    const std::filesystem::path library = made.Path() / "Trovel.so";
    test::LibraryBytes bytes =
        test::ReadBytes(std::filesystem::path(TC_BINARY_DIR) / "plugin" / "tools" / "Trovel.so");
    ASSERT_GT(test::LoadedEnd(bytes), 0u);
    GetParam().damage(bytes);
    test::WriteAll(library, std::string(bytes.begin(), bytes.end()));
    Start({.seed = 1, .props = true, .plugin = library, .launcher = GetParam().launcher});
    const std::filesystem::path file = home.Path() / "plugin" / "tools" / "Trovel.so";
    EXPECT_TRUE(TraceShows(TracePath(),
                           "the props plug-in is not available: " + file.string() +
                               ": loading the library ends the process that loads it" +
                               GetParam().how,
                           test::kRealWaitMs));
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 60000)) << "the hand is dealt";
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, PracticeTableWithADamagedPlugin,
    ::testing::Values(
        DamagedPlugin{
            "CutAtHalfOfWhatItLoadsAndPadded",
            [](test::LibraryBytes& b) { b = test::CutAndPadded(b, test::LoadedEnd(b) / 2); }},
        DamagedPlugin{
            "CutAtNineTenthsOfWhatItLoadsAndPadded",
            [](test::LibraryBytes& b) { b = test::CutAndPadded(b, test::LoadedEnd(b) * 9 / 10); }},
        DamagedPlugin{"DynamicSegmentZeroed",
                      [](test::LibraryBytes& b) { test::ZeroSegments(b, PT_DYNAMIC); }},
        DamagedPlugin{"RelocationsZeroed",
                      [](test::LibraryBytes& b) { test::ZeroSections(b, SHT_RELA); }},
        DamagedPlugin{"StartEndsTheProcessWith0",
                      [](test::LibraryBytes& b) { b = EndingLibrary("c-plugin-ends-loading-0"); },
                      ", with status 0"},
        DamagedPlugin{"StartEndsTheProcessWith3",
                      [](test::LibraryBytes& b) { b = EndingLibrary("c-plugin-ends-loading-3"); },
                      ", with status 3"},
        DamagedPlugin{"StartEndsTheProcessWith3UnderALauncherIgnoringChildrensEnds",
                      [](test::LibraryBytes& b) { b = EndingLibrary("c-plugin-ends-loading-3"); },
                      ", with status 3",
                      {"env", "--ignore-signal=CHLD"}}),
    [](const ::testing::TestParamInfo<DamagedPlugin>& info) { return info.param.name; });

// A plug-in library that an update replaces, while the client tries it, with one whose start
// ends the process that loads it is not loaded: the trace says the file changed, and the table
// deals its hand without props. (Before, the client loaded the file put in its place, untried,
// and ended with it, with status 0 and no line in the trace.) The tried library puts the other
// in its place from its own start, so in the trial's copy of the client.
TEST_F(PracticeTable, APluginReplacedWhileItIsTriedIsNoPluginAndTheHandIsDealt) {
    const std::filesystem::path file = home.Path() / "plugin" / "tools" / "Trovel.so";
    const std::filesystem::path replacement = home.Path() / "replacement.so";
    const test::LibraryBytes ending = EndingLibrary("c-plugin-ends-loading-0");
    test::WriteAll(replacement, std::string(ending.begin(), ending.end()));
    Start({.seed = 1,
           .props = true,
           .plugin = TestLibrary("c-plugin-changes-its-file"),
           .env = {{"TEST_LIBRARY_FILE", file.string()},
                   {"TEST_REPLACEMENT", replacement.string()}}});
    EXPECT_TRUE(TraceShows(TracePath(),
                           "the props plug-in is not available: " + file.string() +
                               ": the library's file changed while it was tried",
                           test::kRealWaitMs));
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 60000)) << "the hand is dealt";
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
}

}  // namespace

namespace {

// How the programs of a props table are started: the client through a launcher, and the
// environment they all get.
struct Launch {
    const char* name;
    std::vector<std::string> launcher;
    std::vector<std::pair<std::string, std::string>> env;
    friend void PrintTo(const Launch& l, std::ostream* os) { *os << l.name; }
};

class PracticeTableStartedByALauncher : public test::PracticeTable,
                                        public ::testing::WithParamInterface<Launch> {};

// The dynamic loader the built client names.
std::string Loader() {
    return test::Interpreter(test::ReadBytes(test::BuiltProgram("tableclient")));
}

// However its launcher starts it, the client loads the practice plug-in (which the trial of the
// library in a copy of the client lets through) and plays with it, and the server and the
// lobby stand-in start as usual. Before: a launcher that left the signal of children's ends
// ignored lost the trial's copy, and one that started the client through the dynamic loader
// tried the library in a copy of the loader, and either refused the plug-in; the loader's
// client also took the loader's folder for its program folder. A variable of the trial's left
// in the environment ended every program of the build before it began.
TEST_P(PracticeTableStartedByALauncher, TheClientLoadsThePracticePluginAndPlays) {
    Start({.seed = 1, .props = true, .env = GetParam().env, .launcher = GetParam().launcher});
    EXPECT_TRUE(PluginLogged("Initdll", test::kRealWaitMs)) << "the plug-in started";
    EXPECT_TRUE(PluginLogged("GetSendBuff 0 道具已就绪", test::kRealWaitMs))
        << "the plug-in's first line taken at the client's tick";
    EXPECT_FALSE(TraceShows(TracePath(), "the props plug-in is not available", 0));
    EXPECT_TRUE(ServerLines("refused").empty());
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
}

INSTANTIATE_TEST_SUITE_P(
    Launch, PracticeTableStartedByALauncher,
    ::testing::Values(Launch{"SignalOfChildrensEndsIgnored", {"env", "--ignore-signal=CHLD"}, {}},
                      Launch{"ThroughTheDynamicLoader", {Loader()}, {}},
                      Launch{"ThroughTheDynamicLoaderWithOptions",
                             {Loader(), "--library-path", TC_BINARY_DIR, "--argv0", "tableclient"},
                             {}},
                      Launch{
                          "WithAnEmptyTrialVariableLeft", {}, {{"TABLECLIENT_LIBRARY_TRIAL", ""}}},
                      Launch{"WithATrialVariableNamingNoFile",
                             {},
                             {{"TABLECLIENT_LIBRARY_TRIAL", "/no/such/library.so"}}}),
    [](const ::testing::TestParamInfo<Launch>& info) { return info.param.name; });

}  // namespace

namespace {

// Whether a process runs: it is neither gone nor ended and waiting to be reaped.
bool Runs(pid_t pid) {
    const std::string stat = test::ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] != 'Z';
}

// Where a descriptor of a process leads.
std::string DescriptorOf(pid_t pid, int fd) {
    std::error_code ec;
    return std::filesystem::read_symlink(
               "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec)
        .string();
}

// The client of a props table whose plug-in's start never returns, and the copy of the client
// that tries the library once it runs (the client's child no longer goes by the client's name),
// ended with the test whatever became of the client.
struct HeldTrial {
    explicit HeldTrial(const test::ChildProcess& lobby) {
        test::WaitUntil([&] {
            client = test::ChildNamed(lobby.Pid(), "tableclient");
            copy = client > 0 ? test::ChildNamed(client, "") : -1;
            return copy > 0 &&
                   test::ReadAll("/proc/" + std::to_string(copy) + "/comm") != "tableclient\n";
        });
    }
    ~HeldTrial() {
        if (copy > 0 && Runs(copy)) ::kill(copy, SIGKILL);
    }
    HeldTrial(const HeldTrial&) = delete;
    HeldTrial& operator=(const HeldTrial&) = delete;

    pid_t client = -1;
    pid_t copy = -1;
};

// A plug-in whose load never returns is tried in a copy of the client that reads nothing of the
// client's terminal and writes nothing on it (its error output goes to the client, for the
// loader's words), and is given up after five seconds: the copy is ended, the trace says why,
// and the table deals its hand without props. (Before, the copy held the client's terminal.)
TEST_F(PracticeTable, APluginWhoseLoadNeverReturnsIsGivenUpAfterFiveSeconds) {
    Start({.seed = 1, .props = true, .plugin = TestLibrary("c-plugin-holds-loading")});
    HeldTrial trial(lobby);
    ASSERT_GT(trial.copy, 0) << "the client tries the library in a copy of itself";
    EXPECT_EQ(DescriptorOf(trial.copy, 0), "/dev/null");
    EXPECT_EQ(DescriptorOf(trial.copy, 1), "/dev/null");
    EXPECT_EQ(DescriptorOf(trial.copy, 2).rfind("pipe:", 0), 0u) << DescriptorOf(trial.copy, 2);
    const std::filesystem::path file = home.Path() / "plugin" / "tools" / "Trovel.so";
    EXPECT_TRUE(TraceShows(TracePath(),
                           "the props plug-in is not available: " + file.string() +
                               ": loading the library did not end within 5 seconds",
                           test::kRealWaitMs));
    EXPECT_TRUE(test::WaitUntil([&] { return !Runs(trial.copy); })) << "the copy is ended";
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 60000)) << "the hand is dealt";
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

// The copy ends with the client: a client killed while it tries a library leaves no copy behind
// (before, the copy lived on as long as the library held it).
TEST_F(PracticeTable, TheCopyTryingALibraryEndsWithTheClient) {
    Start({.seed = 1, .props = true, .plugin = TestLibrary("c-plugin-holds-loading")});
    HeldTrial trial(lobby);
    ASSERT_GT(trial.copy, 0) << "the client tries the library in a copy of itself";
    ASSERT_EQ(::kill(trial.client, SIGKILL), 0);
    EXPECT_TRUE(lobby.WaitFor("client exited 137", test::kRealWaitMs));
    EXPECT_TRUE(test::WaitUntil([&] { return !Runs(trial.copy); })) << "the copy is ended";
}

}  // namespace

namespace {

// How a launcher starts the client through the dynamic loader: a shell script, given the
// client's path as $1 and its command line after it.
struct LoaderStart {
    const char* name;
    std::string script;
    friend void PrintTo(const LoaderStart& l, std::ostream* os) { *os << l.name; }
};

// The plug-in a start through the loader tries.
enum class TriedLibrary { Good, Damaged, Ending };

const char* NameOf(TriedLibrary tried) {
    switch (tried) {
        case TriedLibrary::Good:
            return "Good";
        case TriedLibrary::Damaged:
            return "Damaged";
        case TriedLibrary::Ending:
            return "Ending";
    }
    return "";
}

class PracticeTableStartedThroughTheLoader
    : public test::PracticeTable,
      public ::testing::WithParamInterface<std::tuple<LoaderStart, TriedLibrary>> {};

// Whatever options the dynamic loader is given before the client's path (even one whose value
// names the client's file), the client tries its plug-in in a copy of itself started the same
// way: the practice plug-in loads, and a damaged copy of it, or a library whose start ends the
// process that loads it, is refused, the latter with that process's own status. (Before, a loader
// option naming the program was taken for the program: every plug-in was refused, the loader
// saying the trial's argument was no option of its own.)
TEST_P(PracticeTableStartedThroughTheLoader, LoadsAGoodPluginAndRefusesABadOne) {
    const auto& [start, tried] = GetParam();
    const std::filesystem::path file = home.Path() / "plugin" / "tools" / "Trovel.so";
    test::TempDir made;
    std::filesystem::path library;
    if (tried == TriedLibrary::Damaged) {
        test::LibraryBytes bytes = test::ReadBytes(std::filesystem::path(TC_BINARY_DIR) / "plugin" /
                                                   "tools" / "Trovel.so");
        test::ZeroSegments(bytes, PT_DYNAMIC);
        library = made.Path() / "Trovel.so";
        test::WriteAll(library, std::string(bytes.begin(), bytes.end()));
    } else if (tried == TriedLibrary::Ending) {
        library = TestLibrary("c-plugin-ends-loading-3");
    }
    Start({.seed = 1,
           .props = true,
           .plugin = library,
           .launcher = {"sh", "-c", start.script, "sh"}});
    const std::string refused = "the props plug-in is not available: " + file.string() +
                                ": loading the library ends the process that loads it";
    switch (tried) {
        case TriedLibrary::Good:
            EXPECT_TRUE(PluginLogged("Initdll", test::kRealWaitMs)) << "the plug-in started";
            EXPECT_FALSE(TraceShows(TracePath(), "the props plug-in is not available", 0));
            break;
        case TriedLibrary::Damaged:
            EXPECT_TRUE(TraceShows(TracePath(), refused, test::kRealWaitMs));
            break;
        case TriedLibrary::Ending:
            EXPECT_TRUE(TraceShows(TracePath(), refused + ", with status 3", test::kRealWaitMs));
            break;
    }
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
}

// The loader and the options it is started with; the client's path is $1 of the script.
LoaderStart Through(const char* name, const std::string& before, const std::string& options,
                    const std::string& program) {
    return {name, before + "exec '" + Loader() + "' " + options + " " + program};
}

INSTANTIATE_TEST_SUITE_P(
    Loader, PracticeTableStartedThroughTheLoader,
    ::testing::Combine(
        ::testing::Values(Through("ArgvZeroNamingTheProgram", "", "--argv0 \"$1\"", "\"$@\""),
                          Through("ArgvZeroARelativePath", "cd \"${1%/*}\" && ",
                                  "--argv0 ./tableclient", "\"$@\""),
                          Through("LibraryPath", "", "--library-path \"${1%/*}\"", "\"$@\""),
                          Through("InhibitCache", "", "--inhibit-cache", "\"$@\""),
                          Through("Preload", "", "--preload libm.so.6", "\"$@\""),
                          Through("ARelativeProgramPath", "cd \"${1%/*}\" && shift && ", "",
                                  "./tableclient \"$@\"")),
        ::testing::Values(TriedLibrary::Good, TriedLibrary::Damaged, TriedLibrary::Ending)),
    [](const ::testing::TestParamInfo<std::tuple<LoaderStart, TriedLibrary>>& info) {
        return std::string(std::get<0>(info.param).name) + NameOf(std::get<1>(info.param));
    });

// The processes named in a file, one number a line.
std::vector<pid_t> PidsIn(const std::filesystem::path& file) {
    std::vector<pid_t> pids;
    std::istringstream lines(test::ReadAll(file));
    for (long pid = 0; lines >> pid;)
        pids.push_back(static_cast<pid_t>(pid));
    return pids;
}

class PracticeTableWithAThreadedPlugin : public test::PracticeTable,
                                         public ::testing::WithParamInterface<const char*> {};

// A library whose start leaves a thread sleeping in a loop in its code, refused for want of an
// entry or for a table of another version, stays loaded: the trace says why, and the client plays
// on. (Before, it was unloaded and the client ended with signal 11 when the thread woke, out of
// the lobby's reach and with no end in the trace.)
TEST_P(PracticeTableWithAThreadedPlugin, IsRefusedAndTheClientPlaysOn) {
    Start({.seed = 1, .props = true, .plugin = TestLibrary(GetParam())});
    const std::string why = std::string(GetParam()) == "c-plugin-thread-no-entry"
                                ? "exports no TrovelEntry"
                                : "its table is of version 2";
    EXPECT_TRUE(TraceShows(TracePath(), why, test::kRealWaitMs));
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 60000)) << "the hand is dealt";
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
}

INSTANTIATE_TEST_SUITE_P(Refused, PracticeTableWithAThreadedPlugin,
                         ::testing::Values("c-plugin-thread-no-entry",
                                           "c-plugin-thread-other-version"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "c-plugin-thread-no-entry"
                                        ? "NoEntry"
                                        : "OtherVersion";
                         });

// The same thread in a plug-in that serves: once the client has loaded it, the window's close
// ends the client with 0, the plug-in closed and its library left loaded. (Before, the library
// was unloaded at the end, under the thread.)
TEST_F(PracticeTable, APluginWhoseStartLeftAThreadRunningEndsWithTheClientsNormalEnd) {
    const std::filesystem::path pids = home.Path() / "pids.txt";
    Start({.seed = 1,
           .props = true,
           .plugin = TestLibrary("c-plugin-thread"),
           .env = {{"TEST_PID_LOG", pids.string()}}});
    pid_t client = -1;
    ASSERT_TRUE(test::WaitUntil([&] {
        client = test::ChildNamed(lobby.Pid(), "tableclient");
        const std::vector<pid_t> loaded = PidsIn(pids);
        return client > 0 && std::find(loaded.begin(), loaded.end(), client) != loaded.end();
    })) << "the client loaded the library";
    EXPECT_FALSE(TraceShows(TracePath(), "the props plug-in is not available", 0));
    lobby.WriteLine("post 16");  // the window closed
    EXPECT_TRUE(lobby.WaitFor("client exited ", test::kRealWaitMs));
    EXPECT_EQ(lobby.Lines().back(), "client exited 0");
    EXPECT_TRUE(TraceShows(TracePath(), "end 0: window closed", 0));
}

class PracticeTableWithAForkingPlugin : public test::PracticeTable,
                                        public ::testing::WithParamInterface<const char*> {};

// A library whose start forks and ends the process that loads it 20 ms later (or at once,
// through daemon()), the fork going on with the load, is refused: only the copy the client
// started may say that the load returned. The trace says how the copy ended, the hand is dealt,
// and nothing of the client outlives it once the lobby has ended it. (Before, the fork's word
// passed for the copy's; the client loaded the library and ended with status 0 and no line in
// the trace, while its fork played on out of the lobby's reach.)
TEST_P(PracticeTableWithAForkingPlugin, IsRefusedAndNothingOfTheClientOutlivesIt) {
    const std::filesystem::path file = home.Path() / "plugin" / "tools" / "Trovel.so";
    const std::filesystem::path pids = home.Path() / "pids.txt";
    Start({.seed = 1,
           .props = true,
           .plugin = TestLibrary(GetParam()),
           .env = {{"TEST_PID_LOG", pids.string()}}});
    EXPECT_TRUE(TraceShows(TracePath(),
                           "the props plug-in is not available: " + file.string() +
                               ": loading the library ends the process that loads it, with "
                               "status 0",
                           test::kRealWaitMs));
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 60000)) << "the hand is dealt";
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
    lobby.WriteLine("quit");
    EXPECT_TRUE(lobby.Wait(5000));
    EXPECT_FALSE(PidsIn(pids).empty()) << "the library's start forked";
    for (const pid_t pid : PidsIn(pids))
        EXPECT_TRUE(test::WaitUntil([&] { return !Runs(pid); }, 5000)) << pid << " runs on";
}

INSTANTIATE_TEST_SUITE_P(Forks, PracticeTableWithAForkingPlugin,
                         ::testing::Values("c-plugin-forks-loading", "c-plugin-daemon-loading"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "c-plugin-forks-loading"
                                        ? "ForkAndEnd"
                                        : "Daemon";
                         });

class PracticeTableWithAFailingTrialSetUp : public test::PracticeTable,
                                            public ::testing::WithParamInterface<const char*> {};

// A step of the set-up of the copy that tries the plug-in fails (the system out of memory): the
// copy is not started, the plug-in is refused with the reason, and the client plays on. (Before,
// the steps went unchecked: the copy was started without its verdict socket, or with the client's
// terminal, and a good plug-in was refused as one whose load ends the process.)
TEST_P(PracticeTableWithAFailingTrialSetUp, RefusesThePluginWithTheReason) {
    const std::filesystem::path file = home.Path() / "plugin" / "tools" / "Trovel.so";
    const std::filesystem::path preload =
        std::filesystem::path(TC_BINARY_DIR) / "test-preload" / "libfailing-spawn-setup.so";
    Start({.seed = 1,
           .props = true,
           .env = {{"LD_PRELOAD", preload.string()}, {"TEST_FAILING_SPAWN_SETUP", GetParam()}}});
    const std::string step = std::string(GetParam()) == "setsigdefault"
                                 ? "its signals cannot be set"
                                 : "its descriptors cannot be set";
    EXPECT_TRUE(TraceShows(TracePath(),
                           "the props plug-in is not available: " + file.string() +
                               ": the library cannot be tried: " + step +
                               ": Cannot allocate memory",
                           test::kRealWaitMs));
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
}

INSTANTIATE_TEST_SUITE_P(Steps, PracticeTableWithAFailingTrialSetUp,
                         ::testing::Values("addopen", "adddup2", "setsigdefault"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace

namespace {

int Channel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 255);
}
// A pixel of a tile's face (its ivory) and of a tile's back (its blue) in a picture of the table.
bool Ivory(uint32_t p) {
    return Channel(p, 16) >= 242 && Channel(p, 8) >= 238 && Channel(p, 0) >= 222 &&
           Channel(p, 0) <= 242;
}
bool Blue(uint32_t p) {
    return Channel(p, 0) > Channel(p, 16) + 60 && Channel(p, 0) > Channel(p, 8) + 40;
}

// The tiles of a seat in a picture of the table window at the full-size layout, line by line
// across a band over the seat's melds and row (the columns of a bottom band, the pixel rows of a
// left one): a line with tile-face ivory in it is a face, else one with tile-back blue a back.
struct SeatLines {
    int faces = 0;      // from the first face line to the last
    int widestGap = 0;  // the most lines in a row between them that are no face
    int backs = 0;      // the back lines past the last face, the row's
    int backGaps = 0;   // the lines between them that are no back
};

SeatLines LinesOf(const plat::Bitmap& shot, bool bottom, int from, int to, int bandFrom,
                  int bandTo) {
    SeatLines out;
    if (shot.width < (bottom ? to : bandTo) || shot.height < (bottom ? bandTo : to)) return out;
    std::string kinds;
    for (int line = from; line < to; ++line) {
        bool face = false, back = false;
        for (int across = bandFrom; across < bandTo; ++across) {
            const uint32_t p = bottom ? shot.At(line, across) : shot.At(across, line);
            face = face || Ivory(p);
            back = back || Blue(p);
        }
        kinds += face ? 'F' : back ? 'B' : '.';
    }
    const size_t first = kinds.find('F'), last = kinds.rfind('F');
    if (first == std::string::npos) return out;
    out.faces = static_cast<int>(last - first + 1);
    int gap = 0;
    for (size_t k = first; k <= last; ++k) {
        gap = kinds[k] == 'F' ? 0 : gap + 1;
        out.widestGap = std::max(out.widestGap, gap);
    }
    const size_t backFirst = kinds.find('B', last), backLast = kinds.rfind('B');
    if (backFirst == std::string::npos) return out;
    out.backs = static_cast<int>(std::count(kinds.begin() + static_cast<long>(backFirst),
                                            kinds.begin() + static_cast<long>(backLast) + 1, 'B'));
    out.backGaps = static_cast<int>(backLast - backFirst + 1) - out.backs;
    return out;
}

// The watched seat's row and the left seat's column, in the window's pixels.
SeatLines BottomRow(const plat::Bitmap& shot) {
    return LinesOf(shot, true, 150, 900, 584, 662);
}
SeatLines LeftColumn(const plat::Bitmap& shot) {
    return LinesOf(shot, false, 240, 420, 100, 195);
}

// The real client watching a table of a server of the test's own, restored with a peng on the
// watched seat and one on the left seat (the table reset, then a snapshot per seat); then each of
// the two pengs a discard. In pictures of the table, the new meld lies next to the restored one
// and the row has moved on past it: no face-down tile and no meld tile covers another. (Before,
// the new meld lay two places past the restored one, over the row's first back on the watched
// seat and under the row on the left.)
TEST_F(PracticeTable, AWatchedPengAfterARestoreLiesBesideTheRestoredMeldAndTheRowStaysWhole) {
    using namespace restoretest;
    constexpr uint8_t kWatched = 1;
    constexpr int16_t kRestored = 0x83, kClaimed = 0x31;
    // The seat bit of a view side as the watched seat sees it.
    const auto bitOf = [](int side) { return static_cast<uint8_t>(1 << ((4 - side) % 4)); };
    test::World world;
    test::ScriptedServer game(world.Loop());
    Start({.watch = true, .commandLine = WatcherOptions({1280, 1024}).commandLine(game.Port())});
    ASSERT_TRUE(world.RunUntilReal(
        [&] { return game.ConnectionCount() > 0 && !game.Last().Packets().empty(); }));
    test::ServerConnection& conn = game.Last();
    conn.Send(test::Cmd(CmdLogin).Values({3, 8, 0, 1}));
    conn.Send(TableReset(1, {3, 4, 0x23, 0}));
    for (int i = 0; i < 4; ++i)
        conn.Send(WatchedPlayerInfo(static_cast<uint8_t>(1 << i), kWatched));
    for (int i = 0; i < 4; ++i) {
        const bool melded = i == 0 || i == 3;  // the watched seat and the one on its left
        conn.Send(Snapshot(static_cast<uint8_t>(1 << i), {.drawn = 60, .back = 143},
                           {melded ? std::vector<int16_t>(3, kRestored) : std::vector<int16_t>{},
                            Hidden(melded ? 10 : 13), 1}));
    }
    // The restored table: a meld of three faces on each of the two seats, the rows' backs past
    // them.
    std::optional<plat::Bitmap> shot;
    world.RunUntilReal([&] {
        shot = Screenshot();
        return shot && BottomRow(*shot).faces > 0 && LeftColumn(*shot).faces > 0;
    });
    ASSERT_TRUE(shot) << "a picture of the restored table";
    const SeatLines bottomBefore = BottomRow(*shot), leftBefore = LeftColumn(*shot);
    ASSERT_GT(bottomBefore.faces, 0);
    ASSERT_GT(leftBefore.faces, 0);

    for (int side : {0, 1}) {
        const int before = (side + 3) % 4;
        conn.Send(test::Cmd(CmdDrawTile).Seat(bitOf(before)));
        conn.Send(test::Cmd(CmdDiscard).Seat(bitOf(before)).Values({0, 0, 0, kClaimed}));
        conn.Send(test::Cmd(CmdClaim)
                      .Seat(bitOf(side))
                      .Values({ClaimPeng, kClaimed, kClaimed, kClaimed}));
    }
    world.RunUntilReal([&] {
        shot = Screenshot();
        return shot && BottomRow(*shot).faces > bottomBefore.faces &&
               LeftColumn(*shot).faces > leftBefore.faces;
    });
    ASSERT_TRUE(shot);
    // The watched row: the new meld's faces follow the restored ones with no gap, as wide again,
    // and the row's backs (two fewer) stand whole side by side past them.
    const SeatLines bottom = BottomRow(*shot);
    EXPECT_LE(bottom.widestGap, 2) << "the claim lies beside the restored meld";
    EXPECT_NEAR(bottom.faces, 2 * bottomBefore.faces, 2);
    EXPECT_EQ(bottom.backs, bottomBefore.backs * 8 / 10) << "eight whole backs of ten";
    EXPECT_EQ(bottom.backGaps, 0);
    // The left column: each tile shows all but what the next covers of it, as usual. The new
    // meld's faces follow with no gap and add three steps of the column, each step what the
    // restored meld's first two tiles show of themselves.
    constexpr int kLeftMeldHeight = 35;
    const SeatLines left = LeftColumn(*shot);
    EXPECT_LE(left.widestGap, 2) << "the claim lies beside the restored meld";
    EXPECT_NEAR(left.faces - leftBefore.faces, 3 * (leftBefore.faces - kLeftMeldHeight) / 2, 3);
    EXPECT_GT(left.backs, 0) << "the row goes on past the meld";
    EXPECT_EQ(left.backGaps, 0);
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

}  // namespace

namespace {

class PracticeTableWatchingAnAddedGang : public test::PracticeTable,
                                         public ::testing::WithParamInterface<restoretest::Scale> {
};

// A meld of a side column in a picture of the table: its three tiles, where a client of the same
// screen in this process lays them (window pixels).
struct ColumnMeld {
    const char* name;
    int side;
    std::array<plat::render::Rect, 3> tiles;
};

// The real client watching a scripted table at each screen size: the left and the right seat are
// restored with a peng each; the left seat pengs a discard in play and adds the fourth tile to
// its restored peng and to the one made in play, the right seat to its restored one. In pictures
// of the table each of the three melds shows, at each of its three places, the strip of its own
// tile (its edge in the back's blue, as the column shows every tile), and the added tile stands
// out across the column beside the middle one, toward the middle of the table: the restored melds
// as the one made in play. (Before, laid 17 pixels up the column, it covered the strip of the
// tile before and all of the middle one: the meld showed two tiles.)
TEST_P(PracticeTableWatchingAnAddedGang, OnARestoredPengLiesAsOnOneMadeInPlayWithEveryTileShowing) {
    using namespace restoretest;
    const Scale screen = GetParam();
    constexpr uint8_t kWatched = 1;
    constexpr int16_t kLeftPeng = 0x83, kRightPeng = 0x84, kClaimed = 0x31;
    // The seat bit of a view side as the watched seat sees it.
    const auto bitOf = [](int side) { return static_cast<uint8_t>(1 << ((4 - side) % 4)); };
    test::World world;
    test::ScriptedServer game(world.Loop());
    Start({.watch = true,
           .commandLine = WatcherOptions(screen).commandLine(game.Port()),
           .screen = std::to_string(screen.width) + "x" + std::to_string(screen.height)});
    ASSERT_TRUE(world.RunUntilReal(
        [&] { return game.ConnectionCount() > 0 && !game.Last().Packets().empty(); }));
    test::ServerConnection& conn = game.Last();
    conn.Send(test::Cmd(CmdLogin).Values({3, 8, 0, 1}));
    // The same commands go to a client of the same screen in this process, which tells where
    // the tiles lie.
    test::TableClient model(WatcherOptions(screen));
    ASSERT_TRUE(model.connected);
    const auto both = [&](const Packet& p) {
        conn.Send(p);
        model.Dispatch(p);
    };
    both(TableReset(1, {3, 4, 0x23, 0}));
    for (int i = 0; i < 4; ++i)
        both(WatchedPlayerInfo(static_cast<uint8_t>(1 << i), kWatched));
    for (int i = 0; i < 4; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1 << i);
        const int16_t peng = bit == bitOf(1) ? kLeftPeng : bit == bitOf(3) ? kRightPeng : 0;
        both(Snapshot(bit, {.drawn = 60, .back = 143},
                      {peng ? std::vector<int16_t>(3, peng) : std::vector<int16_t>{},
                       Hidden(peng ? 10 : 13), 1}));
    }
    const auto draw = [&](int side) { both(test::Cmd(CmdDrawTile).Seat(bitOf(side))); };
    const auto discard = [&](int side, int16_t tile) {
        both(test::Cmd(CmdDiscard).Seat(bitOf(side)).Values({0, 0, 0, tile}));
    };
    const auto claim = [&](int side, int16_t action, int16_t tile) {
        both(test::Cmd(CmdClaim).Seat(bitOf(side)).Values({action, tile, tile, tile}));
    };
    // The left seat's peng in play, beside its restored one.
    draw(0);
    discard(0, kClaimed);
    claim(1, ClaimPeng, kClaimed);
    discard(1, 0x12);
    // The added gangs, each with its replacement draw.
    for (int16_t tile : {kLeftPeng, kClaimed}) {
        draw(1);
        claim(1, ClaimAddedGang, tile);
    }
    draw(1);
    discard(1, 0x13);
    draw(3);
    claim(3, ClaimAddedGang, kRightPeng);
    draw(3);
    discard(3, 0x14);
    ASSERT_FALSE(model.Ended());

    // Where the model lays the three melds: the left seat's restored peng in slots 4-6 and its
    // peng in play in 7-9, the right seat's restored one in 4-6.
    MainForm& m = model.m();
    const auto rect = [&](int16_t image) { return plat::render::Locate(m.MJ_Image[image]).bounds; };
    const auto meld = [&](const char* name, int side, int first) {
        const SeatRecord& row = model.c().table.custom[side];
        ColumnMeld out{name, side, {}};
        for (int i = 0; i < 3; ++i)
            out.tiles[static_cast<size_t>(i)] = rect(row.Slot[first + i].ImageIndex);
        return out;
    };
    const ColumnMeld melds[] = {meld("the left seat's restored peng", 1, 4),
                                meld("the left seat's peng in play", 1, 7),
                                meld("the right seat's restored peng", 3, 4)};

    struct Seen {
        std::array<int, 3> edges{};  // the strip's lines that show the tile's own edge
        int strip = 0;               // the lines of a strip
        int out = 0;  // the middle strip's lines with the added tile's face out of the column
    };
    const auto look = [&](const plat::Bitmap& b, const ColumnMeld& k) {
        Seen seen;
        const auto& t = k.tiles;
        seen.strip = std::abs(t[1].y0 - t[0].y0);
        for (int i = 0; i < 3; ++i) {
            const plat::render::Rect& r = t[static_cast<size_t>(i)];
            // The back's blue of the tile's own edge: on its left on the left column, on its
            // right on the right one.
            const int x = k.side == 1 ? r.x0 + 2 : r.x1 - 3;
            for (int y = r.y0; y < r.y0 + seen.strip; ++y)
                if (x >= 0 && y >= 0 && x < b.width && y < b.height && Blue(b.At(x, y)))
                    ++seen.edges[static_cast<size_t>(i)];
        }
        // Out of the column toward the middle of the table, a quarter of a tile: past the right
        // edges of the three on the left column, before their left edges on the right one.
        const int quarter = t[1].Width() / 4;
        const int from = k.side == 1 ? std::max({t[0].x1, t[1].x1, t[2].x1})
                                     : std::min({t[0].x0, t[1].x0, t[2].x0}) - quarter;
        const int to = from + quarter;
        for (int y = t[1].y0; y < t[1].y0 + seen.strip; ++y) {
            bool face = false;
            for (int x = from; x < to; ++x)
                face =
                    face || (x >= 0 && y >= 0 && x < b.width && y < b.height && Ivory(b.At(x, y)));
            seen.out += face ? 1 : 0;
        }
        return seen;
    };
    // The last added gang is laid two seconds after its word, once the client has come to it.
    const auto laid = [&](const Seen& seen) {
        return std::all_of(seen.edges.begin(), seen.edges.end(),
                           [&](int lines) { return lines >= seen.strip - 2; }) &&
               seen.out >= seen.strip / 2;
    };
    std::optional<plat::Bitmap> shot;
    world.RunUntilReal(
        [&] {
            shot = Screenshot();
            return shot && std::all_of(std::begin(melds), std::end(melds),
                                       [&](const ColumnMeld& k) { return laid(look(*shot, k)); });
        },
        60000, 250);
    ASSERT_TRUE(shot) << "a picture of the table";
    EXPECT_TRUE(ScreenshotTo(test::ScreenshotFile("practice_watched_added_gangs_" +
                                                  std::to_string(screen.width) + "x" +
                                                  std::to_string(screen.height) + ".png")));
    const Seen played = look(*shot, melds[1]);
    for (const ColumnMeld& k : melds) {
        SCOPED_TRACE(k.name);
        const Seen seen = look(*shot, k);
        ASSERT_GT(seen.strip, 8);
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(seen.edges[static_cast<size_t>(i)], seen.strip - 2)
                << "tile " << i + 1 << " shows its strip";
        EXPECT_GE(seen.out, seen.strip / 2) << "the added tile stands out across the column";
        // The restored pengs as the one made in play (whose face shows another pattern).
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen.edges[static_cast<size_t>(i)], played.edges[static_cast<size_t>(i)],
                        1);
        EXPECT_NEAR(seen.out, played.out, seen.strip / 4);
    }
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PracticeTableWatchingAnAddedGang,
                         ::testing::ValuesIn(restoretest::kScales), restoretest::ScaleName);

}  // namespace
