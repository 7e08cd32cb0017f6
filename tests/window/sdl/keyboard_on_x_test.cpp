// The keyboard after a pop-up in the real windows on an X display, with twm managing windows and
// with no window manager at all: xdotool moves the pointer, clicks and types as a person does.
// A click on a head under its card then Enter sends the whisper; 聊天 and the phrase zone open
// their windows, and a click on the chat box then Enter sends the line; the card that shows
// while the player types swallows no key. Skipped without an X display or xdotool (and twm for
// its variant); run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/pointer.h"
#include "support/seating.h"
#include "table_on_x.h"

namespace {

using test::XDoTool;

// With a window manager (twm) or without one.
class KeyboardOnX : public test::TableOnXTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        if (!XDoTool("version")) GTEST_SKIP() << "xdotool is not installed";
        if (std::string why = Start(test::Stage::Welcomed, GetParam()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(table_->connected);
        test::seated::SeatTable(*table_);
        if (std::string why = Present(); !why.empty()) GTEST_SKIP() << why;
        Main().SetWindowState(plat::WindowState::Normal);
        Main().Show();
        ASSERT_TRUE(TableShown());
    }

    Client& C() { return table_->c(); }
    plat::TextBox& Box() { return Main().Chat; }

    // Moves the pointer onto a control of a shown window, as the mouse does.
    void PointAt(const plat::Control& target) {
        std::optional<test::WindowPixel> at = test::PixelOn(target);
        ASSERT_TRUE(at) << target.Name();
        SDL_Window* w = presenter_->WindowOf(*target.OwnerForm());
        ASSERT_NE(w, nullptr);
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(w, &wx, &wy);
        const test::ScreenPoint to{wx + at->x, wy + at->y};
        // xdotool waits for a move to the place where the pointer is already.
        if (pointer_ && pointer_->x == to.x && pointer_->y == to.y) return;
        ASSERT_TRUE(
            XDoTool("mousemove --sync " + std::to_string(to.x) + " " + std::to_string(to.y)));
        pointer_ = to;
    }
    void ClickOn(const plat::Control& target) {
        PointAt(target);
        ASSERT_TRUE(XDoTool("click 1"));
    }
    // Text typed at the keyboard, then the turns that bring it in.
    void KeyIn(const std::string& typed) { ASSERT_TRUE(XDoTool("type --delay 20 " + typed)); }
    void Enter() { ASSERT_TRUE(XDoTool("key Return")); }

    // Whether the latest chat line the server has, once the scheduler had its ticks, is `text`
    // (a whisper to the seat bit, or to all with 0).
    bool Sends(const std::string& text, int16_t whisperSeat = 0) {
        return TurnUntil([&] {
            table_->AdvanceTicks(2);
            std::vector<test::SentPacket> sent = table_->Sent(CmdChat);
            return !sent.empty() && sent.back().ChatText() == text &&
                   sent.back().rec.value[1] == whisperSeat;
        });
    }

    std::optional<test::ScreenPoint> pointer_;
};

TEST_P(KeyboardOnX, AClickOnTheHeadUnderItsCardThenEnterSendsTheWhisper) {
    PointAt(Main().Tou[2]);
    ASSERT_TRUE(TurnUntil([&] { return C().Information.Visible(); }));
    ClickOn(Main().Tou[2]);
    ASSERT_TRUE(TurnUntil([&] { return Box().Text() == "你对爱丽丝说 ："; }));
    KeyIn("hi");
    Enter();
    EXPECT_TRUE(Sends("我自己对爱丽丝说 ：hi", 1)) << "the box reads " << Box().Text();
}

TEST_P(KeyboardOnX, AClickOnTheChatBoxAfterAChatWindowOpenedThenEnterSendsTheLine) {
    struct Case {
        const char* what;
        const plat::Control& opener;
        const plat::Form& window;
        const char* line;
    };
    const Case cases[] = {{"聊天", Main().AnNiu[1], C().Talk, "hello"},
                          {"the quick phrases", Main().imgword1, C().huifu, "again"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ClickOn(k.opener);
        ASSERT_TRUE(TurnUntil([&] { return k.window.Visible(); }));
        ClickOn(Box());
        KeyIn(k.line);
        Enter();
        EXPECT_TRUE(Sends(std::string("我自己&说道: ") + k.line))
            << "the box reads " << Box().Text();
        table_->AdvanceSeconds(1);  // past the flood guard
    }
}

TEST_P(KeyboardOnX, TheCardThatShowsWhileThePlayerTypesSwallowsNoKey) {
    ClickOn(Box());
    KeyIn("ab");
    ASSERT_TRUE(TurnUntil([&] { return Box().Text() == "ab"; }));
    PointAt(Main().Tou[3]);
    ASSERT_TRUE(TurnUntil([&] { return C().Information.Visible(); }));
    KeyIn("cd");
    Enter();
    EXPECT_TRUE(Sends("我自己&说道: abcd")) << "the box reads " << Box().Text();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, KeyboardOnX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Twm" : "None";
                         });

}  // namespace
