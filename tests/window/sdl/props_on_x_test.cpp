// The real programs on a real X display with props: after the first hand the player's chests
// show, and a click on one opens it at once, long before the countdown would; a screenshot shows
// the result. Skipped without an X display, twm or xdotool; run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/render/png.h"
#include "practice_on_x.h"
#include "support/screenshots.h"
#include "support/x_window_manager.h"

namespace {

using test::XDoTool;

using test::kTableLeft;
using test::kTableTop;

// The practice plug-in's third chest of the player's row on the table.
constexpr int kChestX = 512, kChestY = 468;

using PropsOnX = test::PracticeOnXTest;

TEST_F(PropsOnX, AClickOnAnOwnChestOpensItAtOnce) {
    // Seed 1 ends its first hand soonest of the first forty.
    Start({.seed = 1, .turnSeconds = 2, .windowed = true, .props = true});
    const std::optional<test::ScreenPoint> window = PressStart();
    ASSERT_TRUE(window) << "the start button answered the ready round";

    // The hand plays itself by the countdown; its results start the chests.
    ASSERT_TRUE(PluginLogged("GetScoreInfo 1", 120000)) << "the chests";
    ASSERT_TRUE(
        test::MovePointer({window->x + kTableLeft + kChestX, window->y + kTableTop + kChestY}));
    ASSERT_TRUE(XDoTool("click 1"));
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(PluginLogged("ShowGif 1 1", 5000));
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(opened - clicked).count(),
              3000);

    // The opened chest's result counts up over two seconds: a picture of it.
    std::optional<plat::Bitmap> shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(plat::render::WritePng(*shot, test::ScreenshotFile("props-chest-opened-x.png")));
    ASSERT_TRUE(PluginLogged("ShowGif 1 0", 10000)) << "the result ends";
}

}  // namespace
