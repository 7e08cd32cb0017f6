// The SDL presenter on SDL's dummy display: windows follow the forms, and SDL's mouse, keyboard,
// text and window events reach the controls.
#include <sys/resource.h>

#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_fixture.h"

// SDL and the display libraries keep a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name, hence the C linkage. Each line is one pattern,
    // and a leak is dropped when a frame of its allocation stack matches, so a leak of the
    // program's own that is allocated through one of these libraries is hidden too.
    return "leak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libdbus\nleak:libfontconfig\n";
}

namespace sdl_test {
namespace {

class DummyTest : public SdlTest {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests use presenter_ without
        // checking it for null.
        if (!Open("dummy")) GTEST_SKIP() << "SDL's dummy video driver is not available";
    }
};

TEST_F(DummyTest, WindowSurfacesStayInSoftware) {
    // Without this hint SDL puts a GPU texture behind each window surface: several times the
    // memory and a slower frame for what the software compositor already drew.
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // No form is shown here: the hint has to be in place once the presenter is opened and
    // installed, before there is a window.
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint, "0");
}

TEST_F(DummyTest, EachShownFormHasAWindowOfItsPlaceAndSize) {
    auto main = MakeForm(104, 80, 30, 40, plat::Rgb(0, 128, 0));
    main->SetCaption("table");
    auto framed = MakeForm(50, 20, 5, 6);
    framed->SetBorderless(false);
    auto hidden = MakeForm(10, 10);
    hidden->Hide();
    Turn();

    SDL_Window* w = presenter_->WindowOf(*main);
    ASSERT_NE(w, nullptr);
    int x, y, width, height;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{30, 40, 104, 80}));
    EXPECT_STREQ(SDL_GetWindowTitle(w), "table");
    // The form was never told to be borderless: that is how MakeForm leaves it, and why the framed
    // one has to ask for its border.
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(SDL_GetWindowFlags(presenter_->WindowOf(*framed)) & SDL_WINDOW_BORDERLESS);
    // Hidden before the first turn, this form never got a window; one hidden later, as at the end
    // of this test, keeps its window with the hidden flag set.
    EXPECT_EQ(presenter_->WindowOf(*hidden), nullptr);

    // The window's surface holds the composed frame.
    SDL_Surface* s = SDL_GetWindowSurface(w);
    ASSERT_NE(s, nullptr);
    // Rows are stepped by the surface's pitch, which may be more than width times 4. The mask
    // drops the top byte, which carries no colour, so that Rgb(0, 128, 0) reads as 0x008000.
    auto pixel = [s](int px, int py) {
        uint32_t v = 0;
        SDL_LockSurface(s);
        std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + py * s->pitch + px * 4, 4);
        SDL_UnlockSurface(s);
        return v & 0x00FFFFFFu;
    };
    EXPECT_EQ(pixel(50, 50), 0x008000u);

    // Nothing is drawn again while nothing changed; a change is drawn on the next turn.
    SDL_LockSurface(s);
    // White is written straight into the first pixel, without the presenter knowing. A redraw
    // would put the form's green back, so white that survives the turn shows that nothing was
    // drawn.
    std::memset(s->pixels, 0xFF, 4);
    SDL_UnlockSurface(s);
    Turn();
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu) << "an idle turn does not redraw";
    main->SetBackColor(plat::Rgb(0, 0, 255));
    Turn();
    EXPECT_EQ(pixel(0, 0), 0x0000FFu);

    // Forms are placed in fifteenths of a pixel, so 60 * 15 is 60 pixels. The resize makes the
    // surface held in `s` invalid, so `pixel` must not be called after this.
    main->Move(0, 0, 60 * 15, 30 * 15);
    Turn();
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(width, 60);
    main->Hide();
    Turn();
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
}

TEST_F(DummyTest, ClicksReachTheControlUnderThePointerInItsUnits) {
    auto main = MakeForm(200, 100);
    plat::PictureBox pic("Pic1");
    main->Add(pic);
    pic.Move(120, 300, 150 * 15, 60 * 15);  // window pixels (8, 20)
    plat::Image tile("MJ_Image");
    pic.Add(tile);
    tile.SetPicture(render_test::Solid(40, 60, 0xFFFFFFFFu));
    // Inside this picture box places are in pixels, not fifteenths. A press at window (21, 29),
    // less the box's (8, 20) and the tile's (10, 5), reaches the handler as (3, 4).
    tile.Move(10, 5);
    std::vector<std::string> log;
    tile.Events().MouseDown = [&](int, int b, int, float x, float y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                      std::to_string(int(y)));
    };
    tile.Events().Click = [&](int) { log.push_back("click"); };
    main->OnClick = [&] { log.push_back("form click"); };
    // The windows must exist before input is pushed: each event is stamped with the form's window
    // id, which is 0 until there is a window.
    Turn();

    Click(*main, 8 + 10 + 3, 20 + 5 + 4);
    // The right button arrives as 2, though SDL numbers it 3, and its release makes no click.
    PushButton(*main, true, 30, 30, SDL_BUTTON_RIGHT);
    PushButton(*main, false, 30, 30, SDL_BUTTON_RIGHT);
    // The picture box ends at pixel 158 across and starts at 20 down, so this click lands on the
    // bare form.
    Click(*main, 190, 5);
    Turn();
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 3,4", "click", "down 2 12,5", "form click"}));
}

TEST_F(DummyTest, KeysReachTheFocusedControlAfterTheWindowsPreview) {
    auto main = MakeForm(200, 100);
    plat::TextBox chat("Chat");
    main->Add(chat);
    chat.Move(0, 0, 100 * 15, 20 * 15);
    chat.SetFocus();
    std::vector<std::string> log;
    main->OnKeyDown = [&](int& k, int shift) {
        log.push_back("form " + std::to_string(k) + " " + std::to_string(shift));
    };
    main->OnKeyPress = [&](int& k) {
        // The key is passed by reference, and setting it to 0 stops the character: 'x' reaches
        // neither the box's KeyPress nor its text.
        if (k == 'x') k = 0;  // the window may swallow a character
    };
    chat.Events().KeyDown = [&](int, int& k, int) { log.push_back("chat " + std::to_string(k)); };
    chat.Events().KeyPress = [&](int, int& k) { log.push_back("press " + std::to_string(k)); };
    Turn();

    main->SetKeyPreview(true);
    PushKey(*main, true, SDLK_F1);
    PushKey(*main, true, SDLK_a, KMOD_LCTRL);
    PushKey(*main, true, SDLK_RETURN);
    // One SDL text event holds three characters and becomes one key press for each, given as its
    // Unicode code point: 20320 and 22909 are the two that get through.
    PushText(*main, "你x好");
    Turn();
    // F1 and Ctrl+A give a key down only, while Return gives a press as well without any text
    // event. The second number of a form line is the shift state, 2 for Ctrl.
    EXPECT_EQ(log, (std::vector<std::string>{"form 112 0", "chat 112", "form 65 2", "chat 65",
                                             "form 13 0", "chat 13", "press 13", "press 20320",
                                             "press 22909"}));
    EXPECT_EQ(chat.Text(), "你好");

    log.clear();
    main->SetKeyPreview(false);
    PushKey(*main, true, SDLK_ESCAPE);
    Turn();
    EXPECT_EQ(log, (std::vector<std::string>{"chat 27", "press 27"}));
}

TEST_F(DummyTest, KeyCodesAreTheSystemsVirtualKeys) {
    struct Case {
        SDL_Keycode key;
        int vk;
    };
    // Letters map to their capitals (SDLK_a is 97, its key code 65), the keypad's 0 differs from
    // the main row's, and a key without a mapping gives 0.
    const Case cases[] = {{SDLK_F1, 112},   {SDLK_F6, 117},  {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13},
                          {SDLK_LALT, 18},  {SDLK_a, 65},    {SDLK_z, 90},      {SDLK_0, 48},
                          {SDLK_9, 57},     {SDLK_LEFT, 37}, {SDLK_DOWN, 40},   {SDLK_KP_0, 96},
                          {SDLK_SPACE, 32}, {SDLK_F13, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(plat::sdl::VirtualKey(c.key), c.vk) << SDL_GetKeyName(c.key);
    EXPECT_EQ(plat::sdl::ShiftState(KMOD_LSHIFT | KMOD_RALT), plat::kShiftMask | plat::kAltMask);
}

TEST_F(DummyTest, TheSystemMinimisesRestoresAndClosesWindows) {
    auto main = MakeForm(100, 100);
    int resizes = 0;
    main->OnResize = [&] { ++resizes; };
    bool unloaded = false;
    main->OnUnload = [&] { unloaded = true; };
    Turn();

    PushWindowEvent(*main, SDL_WINDOWEVENT_MINIMIZED);
    Turn();
    EXPECT_EQ(main->GetWindowState(), plat::WindowState::Minimized);
    // Exactly one resize for each change of state; the count is not reset, so the restore below
    // brings it to 2.
    EXPECT_EQ(resizes, 1);
    PushWindowEvent(*main, SDL_WINDOWEVENT_RESTORED);
    Turn();
    EXPECT_EQ(main->GetWindowState(), plat::WindowState::Normal);
    EXPECT_EQ(resizes, 2);
    PushWindowEvent(*main, SDL_WINDOWEVENT_CLOSE);
    Turn();
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(main->Visible());
}

TEST_F(DummyTest, AWindowMoveFollowsTheMouseUntilTheButtonIsUp) {
    auto main = MakeForm(200, 100, 100, 50);
    plat::Label strip("LbMove");
    main->Add(strip);
    strip.Move(0, 0, 200 * 15, 20 * 15);
    std::vector<std::string> log;
    strip.Events().MouseDown = [&](int, int button, int, float, float) {
        log.push_back("down");
        if (button == plat::kLeftButton) presenter_->BeginMove(*main);
    };
    strip.Events().MouseUp = [&](int, int, int, float, float) { log.push_back("up"); };
    strip.Events().Click = [&](int) { log.push_back("click"); };
    Turn();

    PushButton(*main, true, 10, 10);
    Turn();
    EXPECT_TRUE(presenter_->Moving());
    // Motion is relative to the window: grabbed at (10, 10) and now at (40, 30), the pointer has
    // gone (30, 20), which takes the window from (100, 50) to (130, 70).
    PushMotion(*main, 40, 30);
    Turn();
    EXPECT_FLOAT_EQ(main->Left(), 130 * 15);
    EXPECT_FLOAT_EQ(main->Top(), 70 * 15);
    int x, y;
    SDL_GetWindowPosition(presenter_->WindowOf(*main), &x, &y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 70);
    // Still measured from the grab point (10, 10), this adds 10 each way, so the left edge goes
    // from 130 to 140.
    PushMotion(*main, 20, 20);  // relative to the window's new place
    PushButton(*main, false, 20, 20);
    Turn();
    EXPECT_FALSE(presenter_->Moving());
    EXPECT_FLOAT_EQ(main->Left(), 140 * 15);
    EXPECT_EQ(log, (std::vector<std::string>{"down"})) << "the strip sees no release";

    PushMotion(*main, 60, 60);
    Turn();
    EXPECT_FLOAT_EQ(main->Left(), 140 * 15) << "no move without the button";
}

TEST_F(DummyTest, AnIdleLoopWithAWindowDoesNotSpin) {
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    plat::WindowRegistry registry(loop, dir_.Path() / "idle-runtime");
    plat::App app(loop, registry, Config());
    // SDL has one event queue for the process, so the fixture's presenter goes before a second one
    // is opened on this test's own loop.
    presenter_.reset();
    auto presenter = plat::sdl::SdlPresenter::Open(app, "dummy");
    ASSERT_TRUE(presenter);
    presenter->Install();
    plat::Form f(app, "frm");
    f.Move(0, 0, 300 * 15, 200 * 15);
    f.Show();
    int turns = 0;
    // The pump refers to locals that are destroyed before the loop, so the loop must not run again
    // after Run returns.
    loop.SetPump(
        [&] {
            ++turns;
            presenter->Pump();
        },
        presenter->MaxWaitMs());
    loop.ScheduleAt(
        loop.Now() + 1000, [&] { loop.Quit(0); }, &app);
    loop.Run();
    std::printf("[ cost     ] idle second with a window: %d loop turns\n", turns);
    // A loop that sleeps the full wait makes about 1000 / MaxWaitMs turns in the second; with a
    // wait of 10 ms the limit would be 105. The 5 spare turns allow for start and end.
    EXPECT_LE(turns, 1000 / presenter->MaxWaitMs() + 5);
}

}  // namespace
}  // namespace sdl_test
