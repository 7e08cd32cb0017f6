// Which of the program's windows holds the keyboard, and where keys go: a window takes the
// keyboard when it shows, when it is clicked and when one of its controls is given the focus;
// one that never takes it (a bubble, a card under the pointer) never does; a window that goes
// away hands the keyboard to the frontmost other one; keys go to the window holding it,
// whichever window the system delivered them to.
#include <string>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/render/key_router.h"
#include "platform/render/mouse_router.h"
#include "platform/render/render_fixture.h"

namespace render_test {
namespace {

constexpr int kEnter = 13;

// A table with a chat box, a history window with a list, and a card that never takes the
// keyboard.
class KeyboardTest : public RenderTest {
  protected:
    KeyboardTest() : mouse_(app_, text_), keys_(app_) {
        table_ = MakeForm(200, 150);
        table_->Add(chat_);
        chat_.Move(10 * 15, 120 * 15, 150 * 15, 20 * 15);
        chat_.SetFocus();
        history_ = Hidden(100, 80, 50, 20);
        history_->Add(lines_);
        lines_.Move(5 * 15, 5 * 15, 90 * 15, 70 * 15);
        history_->SetFocusTo(&lines_);
        lines_.Events().KeyDown = [this](int, int& key, int) {
            heard_.push_back("history " + std::to_string(key));
        };
        card_ = Hidden(60, 60, 20, 20);
        card_->SetNoActivate(true);
        card_->OnKeyPress = [this](int& key) { heard_.push_back("card " + std::to_string(key)); };
    }

    std::unique_ptr<plat::Form> Hidden(int w, int h, int x, int y) {
        auto f = MakeForm(w, h, x, y);
        f->Hide();
        return f;
    }
    void ClickOn(plat::Form& f, int x, int y) {
        mouse_.Press(f, x, y, plat::kLeftButton, 0, clock_ += 1000);
        mouse_.Release(f, x, y, plat::kLeftButton, 0);
    }
    // Text typed while the system shows the keys to window `to`.
    void TypeAt(plat::Form& to, const std::string& text) { keys_.Text(to, text); }

    plat::render::MouseRouter mouse_;
    plat::render::KeyRouter keys_;
    std::unique_ptr<plat::Form> table_, history_, card_;
    plat::TextBox chat_{"Chat"};
    plat::ListBox lines_{"Text1"};
    std::vector<std::string> heard_;
    int64_t clock_ = 0;
};

TEST_F(KeyboardTest, AWindowTakesTheKeyboardWhenShownButNotOneThatNeverTakesIt) {
    EXPECT_EQ(app_.ActiveForm(), table_.get());
    // The card shows under the pointer while the player types: every key reaches the chat box,
    // those the system hands the card's window included, and a click on the card leaves the
    // keyboard where it was.
    card_->Show();
    EXPECT_TRUE(table_->Active());
    TypeAt(*table_, "ab");
    TypeAt(*card_, "c");
    ClickOn(*card_, 5, 5);
    TypeAt(*card_, "d");
    EXPECT_EQ(chat_.Text(), "abcd");
    EXPECT_TRUE(heard_.empty());
    EXPECT_FALSE(card_->Activate());

    // The history window takes it when it shows: the keys go to its list, not to the chat box.
    history_->Show();
    EXPECT_TRUE(history_->Active());
    keys_.Key(*table_, 'C', 0, 0, true);
    TypeAt(*table_, "e");
    EXPECT_EQ(heard_, std::vector<std::string>{"history 67"});
    EXPECT_EQ(chat_.Text(), "abcd");
}

TEST_F(KeyboardTest, AClickOrTheFocusGivenToAControlTakesTheKeyboardForItsWindow) {
    std::vector<std::string> changes;
    chat_.Events().Change = [&](int) { changes.push_back(chat_.Text()); };
    history_->Show();
    ASSERT_TRUE(history_->Active());
    // A click on the bare table: the table takes the keyboard and its chat box keeps the focus.
    ClickOn(*table_, 190, 5);
    EXPECT_TRUE(table_->Active());
    TypeAt(*history_, "hi");
    EXPECT_EQ(chat_.Text(), "hi");

    // A click in the history window, then the focus given to the chat box from the program.
    ClickOn(*history_, 50, 40);
    EXPECT_TRUE(history_->Active());
    chat_.SetFocus();
    EXPECT_TRUE(table_->Active());
    keys_.Key(*history_, kEnter, kEnter, 0, true);
    TypeAt(*history_, "!");
    EXPECT_EQ(chat_.Text(), "hi!");
    EXPECT_TRUE(heard_.empty());
}

TEST_F(KeyboardTest, AWindowThatGoesAwayHandsTheKeyboardToTheFrontmostOther) {
    struct Case {
        const char* how;
        void (*away)(plat::Form&);
    };
    const Case cases[] = {
        {"hidden", [](plat::Form& f) { f.Hide(); }},
        {"minimised", [](plat::Form& f) { f.SetWindowState(plat::WindowState::Minimized); }},
        {"unloaded", [](plat::Form& f) { f.Unload(); }},
    };
    auto phrases = Hidden(100, 80, 60, 20);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // Three windows on screen: the phrases window topmost but shown first, the history
        // window shown last and active.
        phrases->Show();
        phrases->SetTopmost(true);
        history_->Show();
        ASSERT_TRUE(history_->Active());
        k.away(*history_);
        EXPECT_TRUE(phrases->Active()) << "topmost windows stand in front of the rest";
        k.away(*phrases);
        EXPECT_TRUE(table_->Active()) << "the card never takes it";
        card_->Show();
        k.away(*table_);
        EXPECT_EQ(app_.ActiveForm(), nullptr);
        TypeAt(*card_, "x");
        EXPECT_EQ(chat_.Text(), "");
        EXPECT_TRUE(heard_.empty()) << "no window takes a key";
        for (plat::Form* f : {table_.get(), history_.get(), phrases.get()}) {
            f->Show();
            f->SetWindowState(plat::WindowState::Normal);
        }
        card_->Hide();
        table_->SetWindowState(plat::WindowState::Minimized);
        table_->SetWindowState(plat::WindowState::Normal);
        EXPECT_TRUE(table_->Active()) << "restored";
        history_->Hide();
        phrases->Hide();
        chat_.SetFocus();
    }
}

TEST_F(KeyboardTest, WithNoWindowHoldingTheKeyboardTheWindowAKeyComesToTakesIt) {
    card_->Show();
    app_.SetActiveForm(nullptr);  // the keyboard was with another program
    TypeAt(*card_, "x");
    EXPECT_EQ(app_.ActiveForm(), nullptr) << "the card never takes it";
    TypeAt(*table_, "y");
    EXPECT_TRUE(table_->Active());
    EXPECT_EQ(chat_.Text(), "y");
    EXPECT_TRUE(heard_.empty());
}

}  // namespace
}  // namespace render_test
