// The SDL presenter on a real X display (Xvfb with twm as the window manager): a click through
// SDL minimises the window, and a window minimised by the system minimises its form. The
// keyboard, with twm and with no window manager: a window that never takes it leaves it where it
// was, a click gives it to the clicked window, and a window that hides gives it back.
// Skipped without an X display, or without twm for the tests that need it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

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

// With a window manager (twm) or none, and xdotool typing as a person does.
class KeyboardOnXvfb : public SdlTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        if (!test::XDoTool("version")) GTEST_SKIP() << "xdotool is not installed";
        if (GetParam()) {
            if (std::string why = wm_.Start(); !why.empty()) GTEST_SKIP() << why;
        }
        if (!Open("x11")) GTEST_SKIP() << "the X display cannot be opened: " << SDL_GetError();
        table_ = MakeForm(300, 200, 50, 50, plat::Rgb(0, 128, 0));
        table_->SetCaption("table");
        table_->Add(box_);
        box_.Move(10 * 15, 10 * 15, 200 * 15, 20 * 15);
        box_.SetFocus();
        ASSERT_TRUE(Shows(*table_));
    }
    void TearDown() override { presenter_.reset(); }

    bool Hidden(const plat::Form& f) {
        return TurnUntil([&] {
            SDL_Window* w = presenter_->WindowOf(f);
            return !w || (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) == 0;
        });
    }
    // Types the text and waits until the chat box reads `expect`.
    bool TypedInto(const std::string& text, const std::string& expect) {
        if (!test::XDoTool("type --delay 30 " + text)) return false;
        return TurnUntil([&] { return box_.Text() == expect; });
    }
    // A click at a pixel of a shown window, where the window system put it.
    bool ClickAt(const plat::Form& f, int x, int y) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(presenter_->WindowOf(f), &wx, &wy);
        return test::ClickAt({wx + x, wy + y});
    }

    test::XWindowManager wm_;
    std::unique_ptr<plat::Form> table_;
    plat::TextBox box_{"Chat"};
};

// A window that never takes the keyboard (a speech bubble) shows on top, shaped, and the keys
// typed meanwhile still reach the text box of the window that had them.
TEST_P(KeyboardOnXvfb, AWindowThatNeverTakesTheKeyboardLeavesItWhereItWas) {
    ASSERT_TRUE(ClickAt(*table_, 250, 150));
    SDL_Window* table = presenter_->WindowOf(*table_);
    ASSERT_TRUE(TurnUntil([&] { return SDL_GetKeyboardFocus() == table; }));

    auto bubble = MakeForm(120, 60, 100, 80, plat::Rgb(255, 255, 255));
    bubble->SetBorderless(true);
    bubble->SetNoActivate(true);
    bubble->SetTopmost(true);
    bubble->SetRegion({plat::PixelRect{0, 0, 120, 40}, plat::PixelRect{10, 40, 30, 60}});
    ASSERT_TRUE(Shows(*bubble));
    SDL_Window* w = presenter_->WindowOf(*bubble);
    EXPECT_TRUE(SDL_IsShapedWindow(w));
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_TOOLTIP);
    EXPECT_TRUE(TypedInto("ab", "ab")) << "typed: " << box_.Text();
    EXPECT_TRUE(table_->Active());

    // Shown again after it was hidden, it still leaves the keyboard alone; and when it hides,
    // the keyboard is still there.
    bubble->Hide();
    ASSERT_TRUE(Hidden(*bubble));
    bubble->Show();
    ASSERT_TRUE(Shows(*bubble));
    EXPECT_TRUE(TypedInto("c", "abc")) << "typed: " << box_.Text();
    bubble->Hide();
    ASSERT_TRUE(Hidden(*bubble));
    EXPECT_TRUE(TypedInto("d", "abcd")) << "typed: " << box_.Text();
}

// A window that takes the keyboard has it while it shows; a click on the table takes it back,
// and so does the window's hiding.
TEST_P(KeyboardOnXvfb, AClickOrTheWindowHoldingItHidingGivesTheKeyboardBack) {
    auto history = MakeForm(120, 60, 400, 300, plat::Rgb(255, 255, 255));
    history->SetBorderless(true);
    std::string heard;
    history->OnKeyPress = [&](int& key) { heard += static_cast<char>(key); };
    ASSERT_TRUE(Shows(*history));
    ASSERT_TRUE(history->Active());
    ASSERT_TRUE(test::XDoTool("type --delay 30 xy"));
    EXPECT_TRUE(TurnUntil([&] { return heard == "xy"; })) << "heard: " << heard;

    ASSERT_TRUE(ClickAt(*table_, 250, 150));
    EXPECT_TRUE(TypedInto("ab", "ab")) << "typed: " << box_.Text();
    history->Hide();
    history->Show();
    ASSERT_TRUE(Shows(*history));
    ASSERT_TRUE(history->Active());
    history->Hide();
    ASSERT_TRUE(Hidden(*history));
    EXPECT_TRUE(TypedInto("c", "abc")) << "typed: " << box_.Text();
    EXPECT_EQ(heard, "xy");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, KeyboardOnXvfb, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Twm" : "None";
                         });

}  // namespace
}  // namespace sdl_test
