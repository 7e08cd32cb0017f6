// The real programs on a real X display with props: after the first hand the player's chests
// show, and a click on one opens it at once, long before the countdown would; a screenshot shows
// the result. Skipped without an X display, twm or xdotool; run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/render/png.h"
#include "practice_on_x.h"
#include "support/practice_table.h"
#include "support/screenshots.h"
#include "support/x_window_manager.h"

namespace {

using test::XDoTool;

using test::kTableLeft;
using test::kTableTop;

// The start button and the practice plug-in's third chest of the player's row on the table.
constexpr int kStartX = 748, kStartY = 714;
constexpr int kChestX = 512, kChestY = 468;

class PropsOnX : public test::PracticeTable {
  protected:
    void SetUp() override {
        if (!XDoTool("version")) GTEST_SKIP() << "xdotool is not installed";
        if (std::string why = wm_.Start(); !why.empty()) GTEST_SKIP() << why;
    }

    bool Click(int x, int y) {
        return XDoTool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y)) &&
               XDoTool("click 1");
    }

    test::XWindowManager wm_;
};

TEST_F(PropsOnX, AClickOnAnOwnChestOpensItAtOnce) {
    // Seed 1 ends its first hand soonest of the first forty.
    Start({.seed = 1, .turnSeconds = 2, .windowed = true, .props = true});
    ASSERT_TRUE(server.WaitFor("sent 1 21", 15000)) << "the ready countdown";
    auto id = XDoTool("search --sync --onlyvisible --name '^Table$'");
    ASSERT_TRUE(id && !id->empty());
    auto shell = XDoTool("getwindowgeometry --shell " + id->substr(0, id->find('\n')));
    int x = 0, y = 0;
    ASSERT_TRUE(shell &&
                std::sscanf(shell->c_str() + shell->find("X="), "X=%d\nY=%d", &x, &y) == 2);
    bool ready = false;
    for (int attempt = 0; attempt < 5 && !ready; ++attempt) {
        ASSERT_TRUE(Click(x + kTableLeft + kStartX, y + kTableTop + kStartY));
        ready = server.WaitFor("received 1 16 ", 2000);
    }
    ASSERT_TRUE(ready) << "the start button answered the ready round";

    // The hand plays itself by the countdown; its results start the chests.
    ASSERT_TRUE(PluginLogged("GetScoreInfo 1", 120000)) << "the chests";
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(Click(x + kTableLeft + kChestX, y + kTableTop + kChestY));
    ASSERT_TRUE(PluginLogged("ShowGif 1 1", 5000));
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(opened - shown).count(), 3000);

    // The result counts up over two seconds: a picture of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    std::optional<plat::Bitmap> shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(plat::render::WritePng(*shot, test::ScreenshotFile("props-chest-opened-x.png")));
    ASSERT_TRUE(PluginLogged("ShowGif 1 0", 10000)) << "the result ends";
}

}  // namespace
