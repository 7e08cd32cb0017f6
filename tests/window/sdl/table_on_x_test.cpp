// The table window on a real X display (Xvfb, with twm managing windows): the title bar's
// minimise button clicked through SDL minimises the window, and the drag strip moves it; the
// pointer, moved and clicked by xdotool, lifts a tile of the own hand and discards it.
// Skipped without an X display or without twm; run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "support/staging.h"
#include "table/hand_driver.h"
#include "table/state.h"
#include "table_on_x.h"
#include "window/main_form.h"
#include "window/state.h"

// Leaks that belong to SDL and the display libraries, not to the program; for every test of
// this program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libdbus\nleak:libfontconfig\n";
}

namespace {

class TableOnX : public test::TableOnXTest {
  protected:
    void SetUp() override {
        if (std::string why = Start(test::Stage::Created); !why.empty()) GTEST_SKIP() << why;
        if (std::string why = Present(); !why.empty()) GTEST_SKIP() << why;
        Main().Load();
        ASSERT_FALSE(tc_->Ended());
        ASSERT_TRUE(TableShown());
    }

    void PushButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(Window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(Window());
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(TableOnX, TheWindowHasTheFramedSize) {
    int w = 0, h = 0;
    SDL_GetWindowSize(Window(), &w, &h);
    EXPECT_EQ(w, 1040);
    EXPECT_EQ(h, 796);
    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_BORDERLESS);
}

TEST_F(TableOnX, ClickingTheMinimiseButtonMinimisesTheWindow) {
    // The minimise button stands at (15020, 25) twips: window pixels 1001-1017, 2-18.
    const int x = 1008, y = 10;
    PushMotion(x, y);
    ASSERT_TRUE(TurnUntil([&] { return tc_->client->win.TitleButtonsIdle == 0; }));
    PushButton(true, x, y);
    PushButton(false, x, y);
    EXPECT_TRUE(TurnUntil([&] {
        return (SDL_GetWindowFlags(Window()) & SDL_WINDOW_MINIMIZED) != 0;
    })) << "the window manager iconified the window";
    EXPECT_EQ(Main().GetWindowState(), plat::WindowState::Minimized);
}

TEST_F(TableOnX, DraggingTheTitleStripMovesTheWindow) {
    int x0 = 0, y0 = 0;
    SDL_GetWindowPosition(Window(), &x0, &y0);
    // Point at the strip, press, move the pointer by (60, 40) and release.
    SDL_WarpMouseGlobal(x0 + 500, y0 + 10);
    Turn();
    PushButton(true, 500, 10);
    ASSERT_TRUE(TurnUntil([&] { return presenter_->Moving(); }));
    EXPECT_EQ(Main().LbMove.MousePointer(), kPointerSizeAll);
    SDL_WarpMouseGlobal(x0 + 560, y0 + 50);
    PushMotion(560, 50);
    // A decorating window manager may add its title bar to where the window is put.
    int x = 0, y = 0;
    EXPECT_TRUE(TurnUntil([&] {
        SDL_GetWindowPosition(Window(), &x, &y);
        return x == x0 + 60 && y >= y0 + 40;
    })) << x
        << "," << y << " from " << x0 << "," << y0;
    PushButton(false, 560, 50);
    EXPECT_TRUE(TurnUntil([&] { return !presenter_->Moving(); }));
    // The model moved with the window.
    EXPECT_FLOAT_EQ(Main().Left(), static_cast<float>(x * 15));
    EXPECT_GE(Main().Top(), static_cast<float>((y0 + 40) * 15));
}

TEST_F(TableOnX, ThePointerLiftsAHandTileAndAClickDiscardsIt) {
    using test::XDoTool;
    if (!XDoTool("version")) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(TurnUntil([&] { return table_->server.ConnectionCount() > 0; }));
    Client& c = *tc_->client;
    test::SetLoggedIn(c);
    test::SetCountdownDefault(c, 8);
    // The own seat deals itself a hand and its discard is awaited; the start button is off.
    tabletest::HandDriver hand(c);
    hand.StartHand(0);
    hand.DealAll(0, tabletest::kOwnHand);
    test::EnableStartButton(c, false);
    hand.OfferTurn(0);
    const SeatRecord& own = c.table.custom[0];
    const int slot = own.FirstConcealed + 3;
    const int16_t image = own.Slot[slot].ImageIndex;
    const int16_t code = own.Slot[slot].Code;
    const plat::Image& tile = Main().MJ_Image[image];

    // The middle of the tile in screen pixels: the table's place in the window, the tile's in
    // the table.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(Window(), &wx, &wy);
    const int x = wx + static_cast<int>(Main().Pic1.Left() / 15 + tile.Left() + tile.Width() / 2);
    const int y = wy + static_cast<int>(Main().Pic1.Top() / 15 + tile.Top() + tile.Height() / 2);
    ASSERT_TRUE(test::MovePointer({x, y}));
    EXPECT_TRUE(TurnUntil([&] { return tile.Top() == own.HandY - 10; })) << "the tile lifts";
    EXPECT_EQ(tile.MousePointer(), kPointerCustom);

    ASSERT_TRUE(XDoTool("click 1"));
    std::vector<test::SentPacket> discards;
    EXPECT_TRUE(TurnUntil([&] {
        table_->AdvanceTicks(1);
        discards = table_->Sent(CmdDiscard);
        return !discards.empty();
    }));
    ASSERT_EQ(discards.size(), 1u);
    EXPECT_EQ(discards[0].rec.value[3], (code & 0xFFF) | 0x4000);
    EXPECT_EQ(table_->Sent(CmdClaim).size(), 1u) << "the pass went first";
    EXPECT_EQ(c.table.PendingDiscardImage, image);
    EXPECT_EQ(own.ConcealedCount, 13);
}

}  // namespace
