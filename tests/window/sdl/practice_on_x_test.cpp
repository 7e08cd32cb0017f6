// The practice table on a real X display: the pointer lifts a tile of the own row and a click
// discards it at the server; the own video strip's icons take a photo or say why not; a watched
// table that ends says so in a box, which the spectator's client waits on. Run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/mouse_router.h"
#include "practice_on_x.h"
#include "support/files.h"
#include "support/packets.h"
#include "support/x_message_box.h"
#include "support/x_server.h"

namespace {

using test::PracticeOnXTest;
using test::XDoTool;
using Point = test::ScreenPoint;
using PracticeOnX = PracticeOnXTest;

// Where the fourth tile of the own row stands in the window at the full-size layout: the row's
// start on the table (the first concealed tile takes slot 4, after the places of the melds) and
// the size of a concealed tile.
using test::kTableLeft;
using test::kTableTop;
constexpr int kRowLeft = 19, kRowTop = 564;
constexpr int kTileWidth = 48, kTileHeight = 78;
constexpr int kSlot = 4 + 3;
constexpr int kTileLeft = kTableLeft + kRowLeft + kSlot * kTileWidth;
constexpr int kTileTop = kTableTop + kRowTop;
// A tile under the pointer stands this many pixels above the row.
constexpr int kLift = 10;

// Seed 12 deals the player, who deals the first hand, this tile at the fourth place of the row
// (the code as the discard carries it).
constexpr int kSeed = 12;
constexpr int16_t kFourthTile = 0x4000 | 0x85;

// Whether the tile's picture stands kLift pixels higher in `after` than in `before` (and so the
// frames differ there).
bool Lifted(const plat::Bitmap& before, const plat::Bitmap& after) {
    const int right = kTileLeft + kTileWidth, bottom = kTileTop + kTileHeight;
    if (before.width < right || before.height < bottom || after.width != before.width ||
        after.height != before.height)
        return false;
    bool changed = false;
    for (int y = kTileTop; y < bottom; ++y) {
        for (int x = kTileLeft; x < right; ++x) {
            if (after.At(x, y - kLift) != before.At(x, y)) return false;
            changed = changed || after.At(x, y) != before.At(x, y);
        }
    }
    return changed;
}

// The discards among the packets the server logged as received, decoded from their lines.
std::vector<test::SentPacket> Discards(const std::vector<std::string>& lines) {
    std::vector<Packet> packets;
    for (const std::string& line : lines)
        if (auto p = test::PacketOfHex(line.substr(line.rfind(' ') + 1))) packets.push_back(*p);
    return test::Decoded(packets, CmdDiscard);
}

// The practice server's page in the bird's corner: its background colour fills the browser.
constexpr int kBrowserLeft = kTableLeft + 938, kBrowserTop = kTableTop + 682;
constexpr int kBrowserSide = 78;
constexpr uint32_t kPageBackground = 0x1C3A5E;

int PagePixels(const plat::Bitmap& shot) {
    int n = 0;
    for (int y = kBrowserTop; y < kBrowserTop + kBrowserSide && y < shot.height; ++y)
        for (int x = kBrowserLeft; x < kBrowserLeft + kBrowserSide && x < shot.width; ++x)
            n += (shot.At(x, y) & 0xFFFFFF) == kPageBackground;
    return n;
}

TEST_F(PracticeOnX, ThePointerLiftsAHandTileAndAClickDiscardsItAtTheServer) {
    Start({.seed = kSeed, .turnSeconds = 20, .windowed = true});
    // The ready round: the player presses the start button (开始).
    const std::optional<Point> window = PressStart();
    ASSERT_TRUE(window) << "the start button answered the ready round";
    // The player deals the first hand: the first turn after the deal is his.
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts, dealer seat 0", test::kRealWaitMs));
    ASSERT_TRUE(server.WaitFor("sent 1 6", test::kRealWaitMs)) << "the player's turn";
    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_GT(PagePixels(*shot), kBrowserSide * kBrowserSide / 3) << "the bird's page shows";
    const Point away{window->x + 500, window->y + 300};
    const Point tile{window->x + kTileLeft + kTileWidth / 2,
                     window->y + kTileTop + kTileHeight / 2};

    // The tile lifts under the pointer; the deal may still settle, so the pair of pictures is
    // taken again until it shows the lift.
    bool shots = true;
    const bool lifted = test::WaitUntil(
        [&] {
            if (!MovePointer(away)) return false;
            auto before = Screenshot();
            if (!MovePointer(tile)) return false;
            auto after = Screenshot();
            shots = before && after;
            return shots && Lifted(*before, *after);
        },
        test::kRealWaitMs, {}, 0);
    EXPECT_TRUE(shots) << "the client writes its screenshots";
    EXPECT_TRUE(lifted) << "the tile stands " << kLift << " pixels higher";

    // A click discards it once the client has taken the turn; a click before that does nothing.
    const bool discarded =
        test::WaitUntil([&] { return XDoTool("click 1") && server.WaitFor("received 1 2 ", 2000); },
                        test::kRealWaitMs, {}, 0);
    ASSERT_TRUE(discarded) << "the discard reached the server";
    std::vector<std::string> received = ServerLines("received 1 ");
    ASSERT_GE(received.size(), 2u);
    const std::vector<test::SentPacket> discards = Discards(received);
    ASSERT_EQ(discards.size(), 1u);
    EXPECT_EQ(discards[0].rec.value[3], kFourthTile);
    EXPECT_EQ(received[received.size() - 2].rfind("received 1 7 ", 0), 0u) << "the pass went first";

    // The server takes the discard and the hand goes on to the next turn.
    EXPECT_TRUE(server.WaitFor("sent 1 6", test::kRealWaitMs)) << "the next turn";
    EXPECT_TRUE(ServerLines("refused").empty());
    for (const std::string& l : lobby.Lines())
        EXPECT_EQ(l.find("client exited"), std::string::npos) << l;
}

// The own video strip's icons under the own camera (the test pattern): where the strip stands in
// the table picture, and the middles of its album (像册) and photo (拍照) icons.
constexpr int kStripLeft = kTableLeft + 9, kStripTop = kTableTop + 742;
constexpr Point kAlbumIcon{kStripLeft + 3 + 8, kStripTop + 7};
constexpr Point kPhotoIcon{kStripLeft + 45 + 8, kStripTop + 7};

// The photos in the photo folder.
int Photos(const std::filesystem::path& folder) {
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        n += it->path().extension() == ".bmp";
    return n;
}

// A click on the own photo icon puts the camera's picture into the photo folder. With a file at
// the folder's name, a click on the photo icon or the album icon gets nowhere, the trace says
// why, and the client plays on.
TEST_F(PracticeOnX, APhotoFolderThatIsAFileKeepsThePhotoOutAndTheTraceSaysWhy) {
    Start({.seed = kSeed, .turnSeconds = 20, .windowed = true});
    const std::optional<Point> window = test::WindowPlace(kCaption);
    ASSERT_TRUE(window) << "the table window shows";
    const auto at = [&](Point icon) { return Point{window->x + icon.x, window->y + icon.y}; };
    // A click as a person makes it: the pointer comes from elsewhere (a move to where it stands
    // already is never seen as done), and a click on the place of the last one comes after the
    // double-click time, or it would be a double click.
    const auto click = [&](Point icon) {
        std::this_thread::sleep_for(std::chrono::milliseconds(plat::render::kDoubleClickMs + 100));
        return MovePointer(at({500, 300})) && MovePointer(at(icon)) && XDoTool("click 1");
    };

    const std::filesystem::path folder = home.Path() / "photo";
    // The camera's first frames may take a moment; each click before them writes nothing.
    EXPECT_TRUE(test::WaitUntil([&] { return click(kPhotoIcon) && Photos(folder) > 0; },
                                test::kRealWaitMs, {}, 0))
        << "the photo is written";

    std::filesystem::remove_all(folder);
    test::WriteAll(folder, "x");
    const std::string why = std::strerror(ENOTDIR);
    ASSERT_TRUE(click(kPhotoIcon));
    EXPECT_TRUE(test::TraceShows(TracePath(),
                                 "photo not written, " + why + ": " + folder.string() + "/",
                                 test::kRealWaitMs));
    ASSERT_TRUE(click(kAlbumIcon));
    EXPECT_TRUE(test::TraceShows(TracePath(), "album not opened, " + why + ": " + folder.string(),
                                 test::kRealWaitMs));
    EXPECT_EQ(test::ReadAll(folder), "x");
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

// The player leaves a table that a spectator watches in a window of its own: the server closes
// the table, and the spectator's client says so in a box over its table (有用户退出，旁观结束！,
// titled 岱澜麻将) that holds the keyboard; it ends only once the box is answered.
TEST_F(PracticeOnX, AWatchedTableThatEndsSaysSoInABoxAndTheSpectatorEndsOnceItIsAnswered) {
    Start({.seed = kSeed, .windowed = true});
    ASSERT_TRUE(PressStart()) << "the start button answered the ready round";
    ASSERT_TRUE(server.WaitFor("hand 1 starts", test::kRealWaitMs));

    // The spectator: the lobby starts a client of its own, watching the player's table.
    test::TempDir watcherRuntime, watcherHome;
    const std::filesystem::path trace = watcherHome.Path() / "trace.txt";
    test::ChildProcess watcher;
    ASSERT_TRUE(watcher.Start({test::BuiltProgram("lobby-standin"), "--caption", "沃丘山庄", "--",
                               "watcher$watch$127.0.0.1$" + std::to_string(port) + "$练习桌$2"},
                              {{"TABLECLIENT_RUNTIME", watcherRuntime.Path().string()},
                               {"TABLECLIENT_HOME", watcherHome.Path().string()},
                               {"TABLECLIENT_TRACE", trace.string()},
                               {"TABLECLIENT_SOUND", "none"},
                               {"TABLECLIENT_CAMERA", "none"},
                               {"TABLECLIENT_VIDEO_PORT", std::to_string(videoPort)},
                               test::kNoSessionBus}));
    ASSERT_TRUE(server.WaitFor("a spectator is seated", test::kRealWaitMs));

    // The player's lobby closes its client's table (the forced close, which a hand in play does
    // not hold up); the server closes the table with it.
    lobby.WriteLine("post 1024");
    const pid_t spectator = test::ChildNamed(watcher.Pid(), "tableclient");
    ASSERT_GT(spectator, 0);
    const std::optional<unsigned long> box = test::MessageBoxShown("岱澜麻将", {}, spectator);
    if (!box) test::CloseMessageBox("岱澜麻将", {}, spectator);  // the client goes on to its end
    ASSERT_TRUE(box) << "the spectator's box shows and holds the keyboard";
    EXPECT_TRUE(test::TraceShows(trace, "msgbox 岱澜麻将: 有用户退出，旁观结束！", 0));
    EXPECT_EQ(test::ReadAll(trace).find("end "), std::string::npos) << "the client waits";
    EXPECT_FALSE(watcher.WaitFor("client exited", 0));

    ASSERT_TRUE(test::AnswerMessageBox(*box, test::BoxAnswer::Return));
    EXPECT_TRUE(watcher.WaitFor("client exited 0", test::kRealWaitMs));
    EXPECT_TRUE(test::TraceShows(trace, "end 0: a player left the watched table", 0))
        << test::ReadAll(trace);
    if (HasFailure())
        for (const std::string& l : watcher.Lines())
            std::printf("watcher's lobby: %s\n", l.c_str());
    watcher.WriteLine("quit");
    watcher.Wait(5000);
}

}  // namespace
