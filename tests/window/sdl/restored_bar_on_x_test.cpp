// The bar of a restored table on the real client on a real X display: a scripted server in the
// test seats the player and restores the running table (the table reset, then a snapshot per
// seat), then ends the hand; xdotool clicks the send, start and chat buttons as a person does.
// Run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "practice_on_x.h"
#include "restore/restore_fixture.h"
#include "support/seating.h"

namespace {

using test::XDoTool;
using RestoredBarOnX = test::PracticeOnXTest;

// The own concealed row of the restored hand.
const std::vector<int16_t> kRestoredRow = {0x11, 0x83, 0x49, 0x16, 0x21, 0x82, 0x45,
                                           0x45, 0x28, 0x14, 0x81, 0x27, 0x23};

// Whether the own row of a picture of the table window shows tile faces (their ivory): the
// restored hand's faces show once the restore is complete, its tiles standing face down before.
bool OwnRowShowsFaces(const plat::Bitmap& shot) {
    const auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); };
    int ivory = 0;
    for (int y = 590; y < 650 && y < shot.height; ++y)
        for (int x = 200; x < 860 && x < shot.width; ++x) {
            const uint32_t p = shot.At(x, y);
            ivory += channel(p, 16) >= 242 && channel(p, 8) >= 238 && channel(p, 0) >= 222 &&
                     channel(p, 0) <= 242;
        }
    return ivory > 500;
}

// The ready answers (command 16 with value(3) 1) the client has sent.
size_t ReadyAnswers(test::ServerConnection& conn) {
    size_t n = 0;
    for (const test::SentPacket& p : test::Decoded(conn.Packets(), CmdContinue))
        n += p.rec.value[3] == 1 ? 1 : 0;
    return n;
}

// After a restore the bar answers as before it: 发送 sends the typed line, 继续 at the restored
// hand's continue prompt sends the ready answer at once (not the ready countdown 15 seconds
// later), and 聊天 shows the chat history. (Before, the restore left the three buttons switched
// off for the rest of the session.)
TEST_F(RestoredBarOnX, SendContinueAndChatAnswerTheirClicksAfterARestore) {
    using namespace restoretest;
    namespace seated = test::seated;
    test::World world;
    test::ScriptedServer game(world.Loop());
    Start({.windowed = true,
           .commandLine = test::CommandLine(game.Port(), seated::kMe.account, "TK",
                                            "Lobby Practice", kCaption)});
    ASSERT_TRUE(world.RunUntilReal(
        [&] { return game.ConnectionCount() > 0 && !game.Last().Packets().empty(); }));
    test::ServerConnection& conn = game.Last();
    // The welcome, then the seating: the own information, the roster, the four players.
    conn.Send(test::Cmd(CmdLogin).Values({0, 8, 0, 1}));
    conn.Send(test::PlayerInfo(15, seated::kMe));
    const std::array<std::pair<uint8_t, const test::Player*>, 4> players = {
        {{1, &seated::kAlice}, {2, &seated::kBob}, {4, &seated::kMe}, {8, &seated::kCarol}}};
    for (const auto& [bit, p] : players)
        conn.Send(test::RosterName(bit, p->account));
    for (const auto& [bit, p] : players)
        conn.Send(test::PlayerInfo(bit, *p));
    // The restore, the own seat last.
    conn.Send(TableReset(seated::kOwnSeat, {3, 4, 0, 0}));
    for (int side : {1, 2, 3, 0})
        conn.Send(Snapshot(kSide[side], {.drawn = 53, .back = 141},
                           {{}, side == 0 ? kRestoredRow : Hidden(13)}));
    ASSERT_TRUE(world.RunUntilReal([&] {
        const std::optional<plat::Bitmap> shot = Screenshot();
        return shot && OwnRowShowsFaces(*shot);
    })) << "the restored hand";
    const std::optional<test::ScreenPoint> window = test::WindowPlace(kCaption);
    ASSERT_TRUE(window);
    const auto click = [&](int x, int y) { return test::ClickAt({window->x + x, window->y + y}); };

    // 发送: a line typed into the chat box goes out.
    ASSERT_TRUE(click(test::kChatX, test::kChatY));
    ASSERT_TRUE(XDoTool("type --delay 40 hello"));
    ASSERT_TRUE(click(kSendX, kSendY));
    EXPECT_TRUE(world.RunUntilReal([&] {
        for (const test::SentPacket& p : test::Decoded(conn.Packets(), CmdChat))
            if (p.ChatText().find("hello") != std::string::npos) return true;
        return false;
    })) << "the send button's line";

    // The restored hand's end as the server sends it: each seat's coins, the settlement
    // records, the continue prompt. The client's ready countdown answers 15 seconds after it has
    // taken the settlement; 继续 is clicked until it answers, well before that.
    const auto settled = std::chrono::steady_clock::now();
    for (int side = 0; side < 4; ++side)
        conn.Send(test::Cmd(CmdHandEnd).Seat(kSide[side]).Values({0, 1, 0, 0}));
    for (int side = 0; side < 4; ++side)
        conn.Send(test::Cmd(CmdSettlement).Seat(kSide[side]).Values({1, 244, 0, 1}));
    conn.Send(test::Cmd(CmdContinue).Values({0, 0, 0, 0}));
    bool ready = false;
    // Each click a pixel beside the last: xdotool waits for a move to where the pointer is.
    for (int i = 0; !ready && std::chrono::steady_clock::now() - settled < std::chrono::seconds(12);
         ++i) {
        ASSERT_TRUE(click(kStartX + i % 2, kStartY));
        ready = world.RunUntilReal([&] { return ReadyAnswers(conn) > 0; }, 1000);
    }
    EXPECT_TRUE(ready) << "the ready answer of a click on 继续";

    // 聊天: the chat history shows.
    ASSERT_TRUE(click(kChatButtonX, kChatButtonY));
    EXPECT_TRUE(test::WaitUntil([] {
        const std::optional<std::string> found = XDoTool("search --onlyvisible --name '^聊天$'");
        return found && !found->empty();
    })) << "the chat history";
    EXPECT_FALSE(lobby.WaitFor("client exited", 0));
}

}  // namespace
