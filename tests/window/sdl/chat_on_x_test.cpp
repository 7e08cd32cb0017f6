// Chat with the real programs on a real X display: the practice server's bots answer every line;
// xdotool clicks the chat box and types as a person does. Run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <cstdint>
#include <optional>
#include <string>

#include "practice_on_x.h"

namespace {

using test::PracticeOnXTest;
using test::XDoTool;
using ChatOnX = PracticeOnXTest;

// The bubble of the right-hand side (the first bot for the player on seat bit 1) stands 11400
// and 3000 twips from the window's corner; its white panel covers pixels 10 to 174 of its width
// and 26 to 94 of its height, the phrase's box ending at 158.
constexpr int kBubbleX = 11400 / 15, kBubbleY = 3000 / 15;
constexpr int kPanelX = 166, kPanelY = 60;

bool Bright(uint32_t argb) {
    return ((argb >> 16) & 255) >= 190 && ((argb >> 8) & 255) >= 190 && (argb & 255) >= 190;
}

TEST_F(ChatOnX, ALineTypedIntoTheChatBoxReachesTheServerAndTheAnswerShowsInABubble) {
    Start({.seed = 12, .turnSeconds = 20, .windowed = true, .botChat = "always"});
    const std::optional<test::ScreenPoint> window = PressStart();
    ASSERT_TRUE(window) << "the start button answered the ready round";
    // The player deals the first hand and has a long first turn: the deal has gone out by the
    // time the turn has, and the table's chat lines are taken again.
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts, dealer seat 0", test::kRealWaitMs));
    ASSERT_TRUE(server.WaitFor("sent 1 6", test::kRealWaitMs)) << "the player's turn";
    ASSERT_TRUE(test::ClickAt({window->x + test::kChatX, window->y + test::kChatY}));
    ASSERT_TRUE(XDoTool("type --delay 40 hello"));
    ASSERT_TRUE(XDoTool("key Return"));
    ASSERT_TRUE(server.WaitFor("table 1: seat 0 says alice&说道: hello", test::kRealWaitMs));
    ASSERT_TRUE(server.WaitFor("table 1: seat 1 says ", test::kRealWaitMs))
        << "the first bot answers";

    // The client may still be laying out the deal; once it reads the answer, the bubble holds
    // its opacity from a quarter of a second to nearly three seconds after the phrase arrived.
    const int x = window->x + kBubbleX + kPanelX, y = window->y + kBubbleY + kPanelY;
    std::optional<plat::Bitmap> screen;
    uint32_t seen = 0;
    const bool shown = test::WaitUntil(
        [&] {
            screen = Screenshot("screen");
            if (!screen || x >= screen->width || y + 10 >= screen->height) return false;
            seen = screen->At(x, y);
            return Bright(seen) && Bright(screen->At(x, y + 10));
        },
        test::kRealWaitMs, {}, 250);
    ASSERT_TRUE(screen) << "the client writes its screenshots";
    EXPECT_TRUE(shown) << std::hex << seen << ": the bubble beside the right-hand seat";

    // The keyboard stayed with the chat box: a second line typed meanwhile goes out too.
    ASSERT_TRUE(XDoTool("type --delay 40 again"));
    ASSERT_TRUE(XDoTool("key Return"));
    EXPECT_TRUE(server.WaitFor("table 1: seat 0 says alice&说道: again", test::kRealWaitMs));
    for (const std::string& l : lobby.Lines())
        EXPECT_EQ(l.find("client exited"), std::string::npos) << l;
}

}  // namespace
