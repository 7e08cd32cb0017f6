// The keyboard after a pop-up, as a player meets it with the mouse and the keyboard: the card
// that shows under the pointer never takes the keyboard from the chat box, a click on a head
// starts a whisper that the next Enter sends, and the chat history and quick-phrase windows take
// the keyboard when they open until a click on the chat box takes it back. Keys reach the window
// that holds the keyboard, whichever window the system hands them to.
#include <gtest/gtest.h>

#include <string>

#include "chat_table.h"
#include "platform/render/key_router.h"
#include "platform/render/mouse_router.h"
#include "platform/render/text_painter.h"
#include "support/pointer.h"

namespace chat_test {
namespace {

constexpr int kEnter = 13;

class ChatKeyboard : public ChatTable {
  protected:
    ChatKeyboard() : mouse(*tc->app, text), keys(*tc->app) {}

    void PointAt(const plat::Control& target) {
        std::optional<test::WindowPixel> at = test::PixelOn(target);
        ASSERT_TRUE(at) << target.Name();
        mouse.Motion(*target.OwnerForm(), at->x, at->y, 0);
    }
    void ClickOn(const plat::Control& target) {
        std::optional<test::WindowPixel> at = test::PixelOn(target);
        ASSERT_TRUE(at) << target.Name();
        plat::Form& form = *target.OwnerForm();
        mouse.Press(form, at->x, at->y, plat::kLeftButton, 0, clock += 1000);
        mouse.Release(form, at->x, at->y, plat::kLeftButton, 0);
    }
    // Typed at the keyboard while the system hands the keys to the window `to`; "\r" is Enter.
    void KeyIn(const std::string& typed, plat::Form& to) {
        for (const std::string& ch : plat::SplitChars(typed)) {
            if (ch == "\r") {
                keys.Key(to, kEnter, kEnter, 0, true);
                keys.Key(to, kEnter, 0, 0, false);
            } else {
                keys.Text(to, ch);
            }
        }
    }
    // The texts of the chat packets sent since the last look.
    std::vector<Packet> Lines() {
        std::vector<Packet> lines;
        for (const test::SentPacket& p : Flushed())
            lines.push_back(p.bytes);
        std::vector<Packet> fresh(lines.begin() + static_cast<long>(seen), lines.end());
        seen = lines.size();
        return fresh;
    }

    plat::render::TextPainter text;
    plat::render::MouseRouter mouse;
    plat::render::KeyRouter keys;
    int64_t clock = 0;
    size_t seen = 0;
};

TEST_F(ChatKeyboard, TheCardUnderThePointerNeverTakesTheKeyboard) {
    ClickOn(Box());
    KeyIn("ab", m());
    PointAt(m().Tou[3]);
    ASSERT_TRUE(c().Information.Visible());
    EXPECT_TRUE(m().Active());
    EXPECT_FALSE(c().Information.Active());
    // Keys the system hands the card's window go to the chat box all the same.
    KeyIn("cd", c().Information);
    PointAt(m().Pic1);
    ASSERT_FALSE(c().Information.Visible());
    KeyIn("e\r", m());
    EXPECT_EQ(Lines(), std::vector<Packet>{Expected({0, 0, 0, 0}, "我自己&说道: abcde")});
}

TEST_F(ChatKeyboard, AClickOnTheHeadUnderThePointerStartsAWhisperThatEnterSends) {
    PointAt(m().Tou[2]);
    ASSERT_TRUE(c().Information.Visible());
    ClickOn(m().Tou[2]);
    EXPECT_EQ(Box().Text(), "你对爱丽丝说 ：");
    EXPECT_TRUE(m().Active());
    KeyIn("hi", c().Information);
    PointAt(m().Pic1);
    KeyIn("\r", m());
    EXPECT_EQ(Lines(), std::vector<Packet>{Expected({0, 1, 0, 0}, "我自己对爱丽丝说 ：hi")});
}

TEST_F(ChatKeyboard, TheChatWindowsTakeTheKeyboardUntilAClickOnTheChatBox) {
    struct Case {
        const char* what;
        plat::Control& opener;
        plat::Form& window;
    };
    const Case cases[] = {{"聊天 opens the history", m().AnNiu[1], c().Talk},
                          {"the phrase zone opens the quick phrases", m().imgword1, c().huifu}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ClickOn(k.opener);
        ASSERT_TRUE(k.window.Visible());
        EXPECT_TRUE(k.window.Active());
        KeyIn("x", m());
        EXPECT_EQ(Box().Text(), "") << "the keys go to the window that opened";
        ClickOn(Box());
        EXPECT_TRUE(m().Active());
        EXPECT_TRUE(k.window.Visible());
        KeyIn("hello\r", k.window);
        EXPECT_EQ(Lines(), std::vector<Packet>{Expected({0, 0, 0, 0}, "我自己&说道: hello")});
        k.window.Hide();
        AdvanceSeconds(1);  // past the flood guard
    }
}

}  // namespace
}  // namespace chat_test
