// The keyboard after a pop-up in the real windows on an X display, with twm managing windows and
// with no window manager at all: xdotool moves the pointer, clicks and types as a person does.
// A click on a head under its card then Enter sends the whisper; 聊天 and the phrase zone open
// their windows, and a click on the chat box then Enter sends the line; the card that shows
// while the player types swallows no key, nor do a card or a bubble that appear under the
// pointer; a click on what takes no keyboard input (a head that takes no click, a video panel)
// leaves the keyboard with the chat box. Skipped without an X display or xdotool (and twm for
// its variant); run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chat/bubbles.h"
#include "chat/frm_speak_box.h"
#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "commands/info_popup.h"
#include "connection/roster_state.h"
#include "platform/render/geometry.h"
#include "platform/render/hit_test.h"
#include "settlement/score_form.h"
#include "support/pointer.h"
#include "support/recording_plugin.h"
#include "support/scripted_relay.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/x_other_program.h"
#include "table_on_x.h"
#include "video/vcapshow/protocol.h"
#include "window/main_form.h"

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
        if (std::string why = ShowTable(); !why.empty()) GTEST_SKIP() << why;
    }

    Client& C() { return table_->c(); }
    plat::TextBox& Box() { return Main().Chat; }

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

// A letter pressed with Alt held is a command key and types nothing into the chat box; Alt let go
// first, the letter is typed.
TEST_P(KeyboardOnX, ALetterWithAltTypesNothingIntoTheChatBox) {
    ClickOn(Box());
    KeyIn("ab");
    ASSERT_TRUE(XDoTool("key alt+c"));
    ASSERT_TRUE(XDoTool("key alt"));
    KeyIn("cd");
    EXPECT_TRUE(TurnUntil([&] { return Box().Text() == "abcd"; }))
        << "the box reads " << Box().Text();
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

// A head that takes no click (the props plug-in disables the heads of the players it holds, and
// they stand so at the practice table): a click on it leaves the keyboard with the chat box.
TEST_P(KeyboardOnX, AClickOnAHeadThatTakesNoClickLeavesTheKeyboardWhereItWas) {
    plat::Image& head = Main().Tou[2];
    head.SetEnabled(false);
    ClickOn(Box());
    KeyIn("x1");
    ASSERT_TRUE(TurnUntil([&] { return Box().Text() == "x1"; }));
    // The middle of the head: the press goes through it to the table beneath.
    const plat::render::Rect r = plat::render::Locate(head).clip;
    const test::WindowPixel middle{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    ASSERT_EQ(plat::render::HitTest(Main(), middle.x, middle.y).control, &Main().Pic1);
    PointAt(Main(), middle);
    ASSERT_TRUE(XDoTool("click 1"));
    KeyIn("y2");
    EXPECT_TRUE(TurnUntil([&] { return Box().Text() == "x1y2"; }))
        << "the box reads " << Box().Text();
    EXPECT_TRUE(Box().HasFocus());
}

// Pop-ups of the table that appear under the resting pointer, after the chat history was
// opened and closed by its close strip: the right player's speech bubble, and the right player's
// card that the plug-in shows for F6 in the place of the one before, as the practice plug-in's
// F6 shows the players' cards in turn. The keyboard stays with the chat box: the next F6 and the
// typed characters arrive, where a window manager that gives the keyboard to the window under
// the pointer would give it to none.
TEST_P(KeyboardOnX, APopUpThatAppearsUnderThePointerLeavesTheKeyboardWithTheTable) {
    test::RecordingPlugin& plugin = test::InstallPlugin(C());
    ASSERT_TRUE(test::StartInstalledPlugin(C()));
    int nextCard = 1;
    plugin.inside["SetKeyDown"] = [&] {
        plugin.items.push_back({5, std::to_string(nextCard)});
        nextCard = (nextCard + 1) % 4;
    };
    ClickOn(Box());
    ClickOn(Main().AnNiu[1]);
    ASSERT_TRUE(TurnUntil([&] { return C().Talk.Visible(); }));
    ClickOn(C().Talk.Label1);
    ASSERT_TRUE(TurnUntil([&] { return !C().Talk.Visible(); }));

    auto shown = [&](const plat::Form* popup) {
        SDL_Window* w = popup ? presenter_->WindowOf(*popup) : nullptr;
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    };
    struct Case {
        const char* what;
        test::WindowPixel at;  // on the table, where the pop-up appears
        std::function<const plat::Form*()> show;
        const char* typed;
    };
    const Case cases[] = {
        {"the right player's speech bubble",
         {790, 230},
         [&]() -> const plat::Form* {
             table_->Dispatch(
                 test::Cmd(CmdChat).Seat(8).Values({1, 0, 0, 1}).ChatText("卡萝说道: 短语"));
             return FindSpeakBox(C(), 3);
         },
         "ab"},
        {"the right player's card, shown by F6 in turn",
         {700, 300},
         [&]() -> const plat::Form* {
             auto rightCardShows = [&] {
                 return C().Information.Visible() &&
                        C().Information.Inf[0].Caption() == C().roster.PlayerInfo[3].NickName;
             };
             for (int press = 0; press < 4 && !rightCardShows(); ++press) {
                 const size_t pressed = plugin.keys.size();
                 EXPECT_TRUE(XDoTool("key F6"));
                 EXPECT_TRUE(TurnUntil([&] {
                     table_->AdvanceTicks(1);
                     return plugin.keys.size() > pressed && plugin.items.empty();
                 }));
             }
             return rightCardShows() ? &C().Information : nullptr;
         },
         "cd"},
    };
    std::string typed;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const test::WindowPixel at{k.at.x + static_cast<int>(Main().Pic1.Left()) / 15,
                                   k.at.y + static_cast<int>(Main().Pic1.Top()) / 15};
        ASSERT_EQ(plat::render::HitTest(Main(), at.x, at.y).control, &Main().Pic1);
        PointAt(Main(), at);
        const plat::Form* popup = k.show();
        ASSERT_TRUE(TurnUntil([&] { return shown(popup); }));
        const size_t pressed = plugin.keys.size();
        ASSERT_TRUE(XDoTool("key F6"));
        ASSERT_TRUE(TurnUntil([&] { return plugin.keys.size() > pressed; })) << "F6 went astray";
        KeyIn(k.typed);
        typed += k.typed;
        ASSERT_TRUE(TurnUntil([&] { return Box().Text() == typed; }))
            << "the box reads " << Box().Text();
    }
}

// The left player sends video, so that the video panel covers the head: a click on its display
// or on its strip, which take no keyboard input, leaves the keyboard with the chat box.
TEST_P(KeyboardOnX, AClickOnAVideoPanelLeavesTheKeyboardWithTheChatBox) {
    test::SetVideoOn(C(), true);
    Main().P2PSocket1.UserCount = 3;
    ASSERT_TRUE(test::LinkVideoPeers(table_->world, Main().P2PSocket1, "player1",
                                     {{"bob", 15}, {"alice", 15}, {"carol", 15}}));
    test::RelayConnection* relay = table_->world.Relay().Of("player1");
    ASSERT_NE(relay, nullptr);
    relay->Send(vcapshow::FrameMessage("bob", {1}));
    ASSERT_TRUE(TurnUntil([&] { return Main().vshow1[1].Visible(); }));
    ASSERT_TRUE(Main().PicLocal[1].Visible());

    ClickOn(Box());
    KeyIn("ab");
    ASSERT_TRUE(TurnUntil([&] { return Box().Text() == "ab"; }));
    struct Case {
        const char* what;
        const plat::Control& panel;
        const char* typed;
    };
    const Case cases[] = {{"the display", Main().vshow1[1], "xy"},
                          {"the strip", Main().PicLocal[1], "z"}};
    std::string typed = "ab";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ClickOn(k.panel);
        KeyIn(k.typed);
        typed += k.typed;
        EXPECT_TRUE(TurnUntil([&] { return Box().Text() == typed; }))
            << "the box reads " << Box().Text();
        EXPECT_TRUE(Box().HasFocus());
    }
}

// Another program beside the table (a window of the test's own that takes the keyboard when
// pressed): after a click into it the pointer comes back over the chat box without a click.
// Under twm the keyboard goes to no window as the pointer leaves the other program's frame, and
// the client takes it for the chat box as the pointer comes in: F6 and the typed text arrive.
// With no window manager the other program keeps the keyboard and the client leaves it there;
// once that program has closed, the keyboard is nobody's and the pointer coming in again brings
// it to the chat box.
TEST_P(KeyboardOnX, ThePointerBackFromAnotherProgramBringsTheKeyboardThatNoWindowHolds) {
    test::XOtherProgram other;
    if (std::string why = other.Open({1100, 120}, 150, 100); !why.empty()) GTEST_SKIP() << why;
    test::RecordingPlugin& plugin = test::InstallPlugin(C());
    ASSERT_TRUE(test::StartInstalledPlugin(C()));
    ClickOn(Box());
    KeyIn("ab");
    ASSERT_TRUE(TurnUntil([&] { return Box().Text() == "ab"; }));

    // The pointer over a place outside the client's windows, once the client has seen it go.
    auto pointAway = [&](test::ScreenPoint at) {
        PointAt(at);
        return TurnUntil([&] { return SDL_GetMouseFocus() != Window(); });
    };
    // Back over the chat box, until the client has seen the pointer come in.
    auto comeBack = [&] {
        PointAt(Box());
        return TurnUntil([&] { return SDL_GetMouseFocus() == Window(); });
    };
    const test::ScreenPoint elsewhere = other.Middle();
    ASSERT_TRUE(pointAway(elsewhere));
    ASSERT_TRUE(XDoTool("click 1"));
    ASSERT_TRUE(TurnUntil([&] {
        other.Pump();
        return other.HoldsKeyboard();
    }));
    ASSERT_TRUE(comeBack());
    if (!GetParam()) {
        EXPECT_TRUE(other.HoldsKeyboard()) << "the client took the other program's keyboard";
        ASSERT_TRUE(pointAway(elsewhere));
        other.Close();
        ASSERT_TRUE(comeBack());
    }
    const size_t pressed = plugin.keys.size();
    ASSERT_TRUE(XDoTool("key F6"));
    EXPECT_TRUE(TurnUntil([&] { return plugin.keys.size() > pressed; })) << "F6 went astray";
    KeyIn("cd");
    EXPECT_TRUE(TurnUntil([&] { return Box().Text() == "abcd"; }))
        << "the box reads " << Box().Text();
}

// The result board that the settlement shows takes the keyboard while it is up; the next hand's
// start hides it, and the very next key typed goes to the chat box, wherever the pointer rests:
// on the chat box, on the board (where a player drags it), or on the bare screen beside the
// table, where a window manager that gives the keyboard to the window under the pointer gives it
// to none as the board goes.
TEST_P(KeyboardOnX, TheFirstKeyAfterTheResultBoardHidesReachesTheChatBox) {
    ClickOn(Box());
    KeyIn("ab");
    ASSERT_TRUE(TurnUntil([&] { return Box().Text() == "ab"; }));
    auto boardHolds = [&] {
        SDL_Window* w = presenter_->WindowOf(C().Score);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS);
    };
    auto onTheBoard = [&] {
        SDL_Window* w = presenter_->WindowOf(C().Score);
        int wx = 0, wy = 0, ww = 0, wh = 0;
        SDL_GetWindowPosition(w, &wx, &wy);
        SDL_GetWindowSize(w, &ww, &wh);
        PointAt(test::ScreenPoint{wx + ww / 2, wy + 8});
        ASSERT_TRUE(XDoTool("click 1"));
    };
    struct Case {
        const char* what;
        std::function<void()> point;
        const char* typed;
    };
    const Case cases[] = {
        {"on the chat box", [&] { PointAt(Box()); }, "c"},
        {"on the board", onTheBoard, "d"},
        {"on the bare screen",
         [&] {
             PointAt(test::ScreenPoint{1275, 1019});
         },
         "e"},
    };
    std::string typed = "ab";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        C().Score.Show();
        ASSERT_TRUE(TurnUntil(boardHolds));
        k.point();
        EXPECT_TRUE(TurnUntil(boardHolds)) << "the board holds the keyboard while it is up";
        table_->Dispatch(test::Cmd(CmdHandStart));
        ASSERT_FALSE(C().Score.Visible());
        Turn();
        ASSERT_TRUE(XDoTool(std::string("key ") + k.typed));
        typed += k.typed;
        EXPECT_TRUE(TurnUntil([&] { return Box().Text() == typed; }))
            << "the box reads " << Box().Text();
        typed = Box().Text();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, KeyboardOnX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Twm" : "None";
                         });

}  // namespace
