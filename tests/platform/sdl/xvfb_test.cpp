// The SDL presenter on a real X display (Xvfb with twm as the window manager): a click through
// SDL minimises the window, and a window minimised by the system minimises its form.
// Skipped without an X display or without twm.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "platform/sdl/sdl_fixture.h"
#include "support/x_window_manager.h"

namespace sdl_test {
namespace {

class XvfbTest : public SdlTest {
  protected:
    void SetUp() override {
        if (std::string why = wm_.Start(); !why.empty()) GTEST_SKIP() << why;
        if (!Open("x11")) GTEST_SKIP() << "the X display cannot be opened: " << SDL_GetError();
    }
    void TearDown() override { presenter_.reset(); }

    // Turns the pump until the condition holds or three seconds have passed.
    bool TurnUntil(const std::function<bool()>& done) {
        return test::TurnUntil([&] { Turn(); }, done);
    }

    test::XWindowManager wm_;
};

TEST_F(XvfbTest, ClickingAnImageThatMinimisesTheFormMinimisesTheWindow) {
    auto main = MakeForm(300, 200, 50, 50, plat::Rgb(0, 128, 0));
    main->SetCaption("table");
    plat::Image button("ImgMin");
    main->Add(button);
    button.SetPicture(render_test::Solid(16, 16, 0xFFFFFFFFu));
    button.Move(250 * 15, 10 * 15);
    int resizes = 0;
    main->OnResize = [&] { ++resizes; };
    button.Events().Click = [&](int) { main->SetWindowState(plat::WindowState::Minimized); };
    ASSERT_TRUE(TurnUntil([&] {
        SDL_Window* w = presenter_->WindowOf(*main);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    }));
    SDL_Window* w = presenter_->WindowOf(*main);
    auto minimised = [w] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) != 0; };

    Click(*main, 255, 15);
    EXPECT_TRUE(TurnUntil(minimised)) << "the window manager iconified the window";
    EXPECT_EQ(main->GetWindowState(), plat::WindowState::Minimized);
    EXPECT_EQ(resizes, 1);

    main->SetWindowState(plat::WindowState::Normal);
    EXPECT_TRUE(TurnUntil([&] { return !minimised(); })) << "restored from the form";
    resizes = 0;

    // The system minimises the window (as its title bar's button would): the form follows.
    SDL_MinimizeWindow(w);
    EXPECT_TRUE(TurnUntil([&] { return main->GetWindowState() == plat::WindowState::Minimized; }));
    EXPECT_EQ(resizes, 1);
}

TEST_F(XvfbTest, AFormWithARegionGetsAShapedWindowAndFollowsWhereTheSystemPutsIt) {
    auto bubble = MakeForm(120, 60, 200, 150, plat::Rgb(255, 255, 225));
    bubble->SetRegion({plat::PixelRect{0, 0, 120, 40}, plat::PixelRect{10, 40, 30, 60}});
    bubble->SetTopmost(true);
    ASSERT_TRUE(TurnUntil([&] {
        SDL_Window* w = presenter_->WindowOf(*bubble);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    }));
    SDL_Window* w = presenter_->WindowOf(*bubble);
    EXPECT_TRUE(SDL_IsShapedWindow(w));
    // Where the window manager put it (a manager that decorates it moves it down by its title
    // bar), the form says too.
    int x = 0, y = 0;
    EXPECT_TRUE(TurnUntil([&] {
        SDL_GetWindowPosition(w, &x, &y);
        return x == 200 && y >= 150 && bubble->Top() == static_cast<float>(y * 15);
    })) << x
        << "," << y << " form top " << bubble->Top() / 15;
}

// A window that never takes the keyboard (a speech bubble) shows on top, shaped, and the keys
// typed meanwhile still reach the text box of the window that had them.
TEST_F(XvfbTest, AWindowThatNeverTakesTheKeyboardLeavesItWhereItWas) {
    if (!test::XDoTool("version")) GTEST_SKIP() << "xdotool is not installed";
    auto main = MakeForm(300, 200, 50, 50, plat::Rgb(0, 128, 0));
    main->SetCaption("table");
    plat::TextBox box("Chat");
    main->Add(box);
    box.Move(10 * 15, 10 * 15, 200 * 15, 20 * 15);
    box.SetFocus();
    ASSERT_TRUE(TurnUntil([&] {
        SDL_Window* w = presenter_->WindowOf(*main);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    }));
    SDL_Window* table = presenter_->WindowOf(*main);
    SDL_SetWindowInputFocus(table);
    ASSERT_TRUE(TurnUntil([&] { return SDL_GetKeyboardFocus() == table; }));

    auto bubble = MakeForm(120, 60, 100, 80, plat::Rgb(255, 255, 255));
    bubble->SetBorderless(true);
    bubble->SetNoActivate(true);
    bubble->SetTopmost(true);
    bubble->SetRegion({plat::PixelRect{0, 0, 120, 40}, plat::PixelRect{10, 40, 30, 60}});
    ASSERT_TRUE(TurnUntil([&] {
        SDL_Window* w = presenter_->WindowOf(*bubble);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    }));
    SDL_Window* w = presenter_->WindowOf(*bubble);
    EXPECT_TRUE(SDL_IsShapedWindow(w));
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_TOOLTIP);
    ASSERT_TRUE(test::XDoTool("type --delay 30 ab"));
    EXPECT_TRUE(TurnUntil([&] { return box.Text() == "ab"; })) << "typed: " << box.Text();
    EXPECT_EQ(SDL_GetKeyboardFocus(), table);

    // Shown again after it was hidden, it still leaves the keyboard alone.
    bubble->Hide();
    ASSERT_TRUE(TurnUntil([&] { return !(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN); }));
    bubble->Show();
    ASSERT_TRUE(TurnUntil([&] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0; }));
    ASSERT_TRUE(test::XDoTool("type --delay 30 c"));
    EXPECT_TRUE(TurnUntil([&] { return box.Text() == "abc"; })) << "typed: " << box.Text();
}

}  // namespace
}  // namespace sdl_test
