// The program's message boxes on a real X display (Xvfb, with twm managing windows): a window of
// the presenter's own, titled, drawn in the program's font, over the program's window or in the
// middle of the screen, holding the keyboard; it holds up the step that showed it until it is
// answered, by each of the ways a person answers it, and meanwhile the other windows take no
// input. Skipped without an X display, twm or xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/render/message_box_face.h"
#include "platform/sdl/sdl_fixture.h"
#include "support/x_message_box.h"
#include "support/x_window_manager.h"

namespace sdl_test {
namespace {

using test::BoxAnswer;

constexpr const char* kTitle = "警告";
constexpr const char* kText = "本游戏需从游戏大厅中启动！";

// The place and size of a window on the screen.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Geometry> GeometryOf(unsigned long window) {
    const std::optional<std::string> shell =
        test::XDoTool("getwindowgeometry --shell " + std::to_string(window));
    Geometry g;
    if (!shell || shell->find("X=") == std::string::npos ||
        std::sscanf(shell->c_str() + shell->find("X="), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x,
                    &g.y, &g.width, &g.height) != 4)
        return std::nullopt;
    return g;
}

bool BoxShows() {
    const std::optional<std::string> found =
        test::XDoTool("search --onlyvisible --all --pid " + std::to_string(::getpid()) +
                      " --name '^" + kTitle + "$'");
    return found && !found->empty();
}

// What a person sees of a shown box of this process, and then does to it, from a thread of its
// own while the test's thread waits inside the box.
struct Person {
    std::optional<unsigned long> box;
    std::optional<Geometry> place;
    std::optional<plat::Bitmap> picture;
    bool answered = false;
    std::thread thread;

    // `before` runs once the box shows and holds the keyboard, before the answer.
    void Meet(BoxAnswer how, std::function<void(unsigned long)> before = {}) {
        thread = std::thread([this, how, before = std::move(before)] {
            box = test::MessageBoxShown(kTitle, {}, ::getpid());
            if (!box) {
                // Closed all the same, so that the test's thread goes on to fail.
                test::CloseMessageBox(kTitle, {}, ::getpid());
                return;
            }
            place = GeometryOf(*box);
            picture = test::WindowPicture(*box);
            if (before) before(*box);
            answered = test::AnswerMessageBox(*box, how);
        });
    }
    void Join() {
        if (thread.joinable()) thread.join();
    }
    ~Person() { Join(); }
};

class MessageBoxOnX : public SdlTest {
  protected:
    void SetUp() override {
        if (!test::XDoTool("version")) GTEST_SKIP() << "xdotool is not installed";
        if (std::string why = wm_.Start(); !why.empty()) GTEST_SKIP() << why;
        if (!Open("x11")) GTEST_SKIP() << "the X display cannot be opened: " << SDL_GetError();
    }
    void TearDown() override { presenter_.reset(); }

    test::XWindowManager wm_;
};

// Each way of answering ends the box, which stood in the middle of the program's window with
// the text drawn on it, and the program's window takes the keyboard back.
TEST_F(MessageBoxOnX, EachAnswerEndsTheBoxOverTheWindowAndTheWindowTakesTheKeyboardBack) {
    auto table = MakeForm(640, 480, 100, 100, plat::Rgb(0, 96, 0));
    table->SetCaption("table");
    ASSERT_TRUE(Shows(*table));
    for (BoxAnswer how : {BoxAnswer::Return, BoxAnswer::KeypadEnter, BoxAnswer::Space,
                          BoxAnswer::Escape, BoxAnswer::ClickOk, BoxAnswer::CloseButton}) {
        SCOPED_TRACE(static_cast<int>(how));
        Person person;
        person.Meet(how);
        presenter_->ShowMessageBox(kText, kTitle);
        person.Join();
        ASSERT_TRUE(person.box) << "the box shows and holds the keyboard";
        EXPECT_TRUE(person.answered);
        EXPECT_FALSE(BoxShows()) << "the box has gone once it returns";

        ASSERT_TRUE(person.place);
        const Geometry& g = *person.place;
        EXPECT_NEAR(g.x + g.width / 2, 100 + 320, 4) << "in the middle of the window";
        EXPECT_NEAR(g.y + g.height / 2, 100 + 240, 4);
        ASSERT_TRUE(person.picture);
        const plat::Bitmap& p = *person.picture;
        ASSERT_EQ(p.width, g.width);
        // The text's ink above the button's strip, and the button in the strip.
        int ink = 0;
        for (int y = 0; y < p.height - 40; ++y)
            for (int x = 0; x < p.width; ++x)
                ink += (p.At(x, y) & 0xFFFFFFu) < 0x404040u ? 1 : 0;
        EXPECT_GT(ink, 50) << "the text is drawn";
        EXPECT_NE(p.At(p.width / 2, p.height - plat::render::kMessageBoxButtonBottom - 2),
                  p.At(4, p.height - 4))
            << "the button is drawn";

        EXPECT_TRUE(TurnUntil([&] {
            return SDL_GetKeyboardFocus() == presenter_->WindowOf(*table);
        })) << "the window under the box has the keyboard again";
    }
}

TEST_F(MessageBoxOnX, WithoutAWindowOnTheScreenTheBoxStandsInItsMiddle) {
    Person person;
    person.Meet(BoxAnswer::Return);
    presenter_->ShowMessageBox(kText, kTitle);
    person.Join();
    ASSERT_TRUE(person.box);
    EXPECT_TRUE(person.answered);
    ASSERT_TRUE(person.place);
    SDL_DisplayMode screen;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0);
    EXPECT_NEAR(person.place->x + person.place->width / 2, screen.w / 2, 4);
    EXPECT_NEAR(person.place->y + person.place->height / 2, screen.h / 2, 4);
}

// While the box waits, the program's other window takes no click (a press there brings the box
// back with the keyboard), and the box is not answered by another key, by a
// click beside its button, by a press on the button let go beside it, or by a Return that the
// window under it got just before the box showed (the Enter of a chat line).
TEST_F(MessageBoxOnX, WhileTheBoxWaitsNothingElseAnswersItAndTheOtherWindowTakesNoInput) {
    auto table = MakeForm(640, 480, 100, 100, plat::Rgb(0, 96, 0));
    plat::Image button("ImgButton");
    table->Add(button);
    button.SetPicture(render_test::Solid(40, 40, 0xFFFFFFFFu));
    button.Move(20 * 15, 20 * 15);
    int clicks = 0;
    button.Events().Click = [&](int) { ++clicks; };
    ASSERT_TRUE(Shows(*table));

    bool stillThere = false;
    Person person;
    person.Meet(BoxAnswer::Return, [&](unsigned long box) {
        auto xdo = [](const std::string& args) { return test::XDoTool(args).has_value(); };
        const std::optional<Geometry> g = GeometryOf(box);
        if (!g) return;
        const test::ScreenPoint button{g->x + g->width / 2,
                                       g->y + g->height - plat::render::kMessageBoxButtonBottom -
                                           plat::render::kMessageBoxButtonHeight / 2};
        const test::ScreenPoint off{g->x + 6, g->y + 6};
        bool done = test::ClickAt({140, 140}) &&  // the table's button
                    test::MessageBoxShown(kTitle, {}, ::getpid()).has_value() && xdo("key a") &&
                    test::ClickAt(off) && test::MovePointer(button) && xdo("mousedown 1") &&
                    test::MovePointer(off) && xdo("mouseup 1");
        // The box has had the time to take all that in.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stillThere = done && test::MessageBoxShown(kTitle, {}, ::getpid()).has_value();
    });
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.windowID = SDL_GetWindowID(presenter_->WindowOf(*table));
    enter.key.state = SDL_PRESSED;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    enter.key.keysym.sym = SDLK_RETURN;
    ASSERT_EQ(SDL_PushEvent(&enter), 1);
    presenter_->ShowMessageBox(kText, kTitle);
    person.Join();
    ASSERT_TRUE(person.box) << "the box showed and waited";
    EXPECT_TRUE(stillThere) << "nothing but an answer ends the box";
    EXPECT_TRUE(person.answered);
    for (int i = 0; i < 10; ++i)
        Turn();
    EXPECT_EQ(clicks, 0) << "the click on the window under the box went nowhere";
}

}  // namespace
}  // namespace sdl_test
