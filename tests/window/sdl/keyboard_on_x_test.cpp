// The keyboard after a pop-up in the real windows on an X display, with twm managing windows and
// with no window manager at all: xdotool moves the pointer, clicks and types as a person does.
// A click on a head under its card then Enter sends the whisper; 聊天 and the phrase zone open
// their windows, and a click on the chat box then Enter sends the line; the card that shows
// while the player types swallows no key; a click on what takes no keyboard input (a head that
// takes no click, a video panel) leaves the keyboard with the chat box. Skipped without an X
// display or xdotool (and twm for its variant); run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "commands/info_popup.h"
#include "platform/render/geometry.h"
#include "platform/render/hit_test.h"
#include "support/pointer.h"
#include "support/scripted_relay.h"
#include "support/seating.h"
#include "support/staging.h"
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

INSTANTIATE_TEST_SUITE_P(WindowManager, KeyboardOnX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Twm" : "None";
                         });

}  // namespace
