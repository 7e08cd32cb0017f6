// Keys pressed on the table window the way the window system delivers them (to the focused
// control, after the window itself once key preview is on), and clicks on the table.
#include <gtest/gtest.h>

#include <functional>

#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "commands/hotkeys.h"
#include "commands/info_popup.h"
#include "commands/settings_form.h"
#include "props/plugin_lifecycle.h"
#include "props/prop_host.h"
#include "props/state.h"
#include "session/frm_exit.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/form_state.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::RecordingPlugin;
using test::StateOf;
using test::TableTest;

// Windows virtual key codes; a letter's code is its capital's ASCII value. F1 to F6 run from 112
// to 117, so the bare 111 and 118 in the plug-in cases are the nearest keys outside that range.
constexpr int F1 = 112, F2 = 113, F6 = 117, Esc = 27, Alt = 18, C = 67;

// Every window a boss key may close, in the order Information, Talk, huifu, VosSet, frmExit,
// Hero, Score.
std::vector<plat::Form*> PopUpsOf(Client& c) {
    // Expected strings are matched by position, so adding or moving a window here means rewriting
    // them. In "hidden hidden shown hidden hidden hidden hidden" the third word says that huifu
    // stayed open.
    return {&c.Information, &c.Talk, &c.huifu, &c.VosSet, &c.frmExit, &c.Hero, &c.Score};
}

// One word per window. The tests tell "unloaded" from "hidden" because some handlers unload a form
// where others merely hide it.
std::string StatesOf(Client& c) {
    std::string out;
    for (plat::Form* f : PopUpsOf(c)) {
        if (!out.empty()) out += ' ';
        out += StateOf(*f);
    }
    return out;
}

// The plug-in is installed but not started, which leaves key preview off: a key then reaches the
// focused control alone. Tests that want the window to see the key first call
// StartInstalledPlugin.
class Hotkeys : public TableTest {
  protected:
    // The base goes first because it sets up the client that the plug-in is installed into.
    void SetUp() override {
        TableTest::SetUp();
        plugin = &test::InstallPlugin(c());
    }
    // Goes through the window's dispatch, so the focus set beforehand decides which handler runs.
    void Press(int key) { m().DispatchKeyDown(key, 0); }
    void FocusTable() { m().Pic1.SetFocus(); }
    void ShowEveryPopUp() {
        for (plat::Form* f : PopUpsOf(c()))
            f->Show();
    }
    std::string States() { return StatesOf(c()); }

    RecordingPlugin* plugin = nullptr;
};

// ---------------------------------------------------------------- the boss key

struct BossCase {
    // Names the case in failure messages; nothing depends on its wording.
    const char* handler;
    std::function<void(MainForm&)> press;
    std::string windows;
    // True when the handler must bring CountdownDefault from 8 down to 0, false when the 8 must
    // survive.
    bool countdownToZero;
    std::vector<std::string> plugin;
};

// The differences between handlers are intended. The window's own handler unloads Information,
// hides Talk and huifu and leaves the other four open; a message list unloads both Information and
// frmExit; the chat box and the tables spare huifu.
TEST(HotkeysBossKey, EachHandlerCarriesOutTheBossKeyItsOwnWay) {
    // Preview is off in these cases, so focusing a control and dispatching through its form runs
    // that control's handler and not the window's as well. That is why a single SetKeyDown is
    // expected.
    auto f1 = [](plat::Control& focus) {
        focus.SetFocus();
        focus.OwnerForm()->DispatchKeyDown(F1, 0);
    };
    const BossCase cases[] = {
        {"the window, nothing focused",
         [](MainForm& m) {
             m.SetFocusTo(nullptr);
             m.DispatchKeyDown(F1, 0);
         },
         "unloaded hidden hidden shown shown shown shown",
         false,
         {"SetKeyDown 112"}},
        {"the chat box",
         [&](MainForm& m) { f1(m.Chat); },
         "hidden hidden shown hidden hidden hidden hidden",
         true,
         {"SetKeyDown 112"}},
        {"the table",
         [&](MainForm& m) { f1(m.Pic1); },
         "hidden hidden shown hidden hidden hidden hidden",
         true,
         {"SetKeyDown 112"}},
        // The small layout's table is never shown; its key handler is reached directly.
        {"the small-layout table",
         [](MainForm& m) {
             int key = F1;
             m.Pic2.FireKeyDown(key, 0);
         },
         "hidden hidden shown hidden hidden hidden hidden",
         true,
         {"SetKeyDown 112 minimised"}},
        {"a message list",
         [&](MainForm& m) { f1(m.Sysmsg[1]); },
         "unloaded hidden hidden hidden unloaded hidden hidden",
         true,
         {"SetKeyDown 112"}},
    };
    // A new client for each case: the boss key minimises the window, sets BossKeyUsed and may
    // unload forms, all of which would leak into the next case.
    for (const BossCase& k : cases) {
        test::TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        RecordingPlugin& plugin = test::InstallPlugin(c);
        // A value other than 0, so that a countdown set to zero can be told from one left alone.
        test::SetCountdownDefault(c, 8);
        for (plat::Form* f : PopUpsOf(c))
            f->Show();
        // The lobby's count is cumulative, so the test asks for exactly one more than before the
        // key.
        int minimizes = cc.lobby.Minimizes();
        k.press(c.main);
        EXPECT_EQ(StatesOf(c), k.windows) << k.handler;
        EXPECT_EQ(c.turn.CountdownDefault, k.countdownToZero ? 0 : 8) << k.handler;
        EXPECT_EQ(plugin.calls, k.plugin) << k.handler;
        EXPECT_EQ(c.win.BossKeyUsed, -1) << k.handler;
        EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized) << k.handler;
        EXPECT_EQ(cc.lobby.Minimizes(), minimizes + 1) << k.handler;
    }
}

// With preview on, one key press runs the window's handler and then the table's, and their effects
// add up. The table alone leaves huifu shown; the window's handler hides it too.
TEST_F(Hotkeys, WithKeyPreviewF1OnTheTableRunsBothHandlers) {
    FocusTable();
    ShowEveryPopUp();
    ASSERT_FALSE(m().KeyPreview());
    Press(F1);
    EXPECT_EQ(plugin->keys, std::vector<int16_t>{F1});
    EXPECT_EQ(States(), "hidden hidden shown hidden hidden hidden hidden");

    test::StartInstalledPlugin(c());
    ASSERT_TRUE(m().KeyPreview());
    // The first press is still recorded; without clearing, the list would hold three keys instead
    // of two.
    plugin->keys.clear();
    ShowEveryPopUp();
    Press(F1);
    EXPECT_EQ(plugin->keys, (std::vector<int16_t>{F1, F1}));
    // Both sets of windows close: the window's own unloads the card and hides the phrases.
    EXPECT_EQ(States(), "unloaded hidden hidden hidden hidden hidden hidden");
}

// The plug-in hears F1 first and puts 0 in its place. The table has the focus and preview is on,
// so an unchanged key would be heard twice; one entry shows that F1 went no further.
TEST_F(Hotkeys, ThePluginMayTakeTheKeyAway) {
    test::StartInstalledPlugin(c());
    FocusTable();
    plugin->replaceKey = 0;
    Press(F1);
    EXPECT_EQ(plugin->keys, std::vector<int16_t>{F1});
    EXPECT_EQ(c().win.BossKeyUsed, 0);
    EXPECT_EQ(m().GetWindowState(), plat::WindowState::Normal);
}

// Ending the program may surface here as an exception. It is caught so that the check on the
// client can still run; an exception of another type fails the test.
TEST_F(Hotkeys, TheBossKeyEndsTheProgramWhenTheLobbyIsGone) {
    lobby.Close();
    try {
        Press(F1);
    } catch (const plat::ProgramEnded&) {
    }
    EXPECT_TRUE(tc->Ended());
}

// ---------------------------------------------------------------- F1-F6 to the plug-in

struct PluginKeyCase {
    const char* focus;  // "chat", "table", "list" or "" (nothing)
    bool preview;
    int key;
    std::vector<int16_t> heard;
};

// F1 with preview is heard twice from the chat box, but F2 once, although the chat box passes F2
// on by itself when preview is off. The table and the lists never pass F2 or F6 on themselves:
// there the call comes from the window.
TEST(HotkeysPlugin, FunctionKeysReachThePluginThroughTheirHandlers) {
    const PluginKeyCase cases[] = {
        {"chat", false, F2, {F2}},    {"chat", true, F2, {F2}}, {"chat", true, F6, {F6}},
        {"chat", true, F1, {F1, F1}}, {"table", false, F2, {}}, {"table", true, F2, {F2}},
        {"list", false, F2, {}},      {"list", true, F6, {F6}}, {"", false, F2, {F2}},
        {"table", true, 118, {}},     {"chat", true, 111, {}},
    };
    for (const PluginKeyCase& k : cases) {
        test::TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        MainForm& m = c.main;
        RecordingPlugin& plugin = test::InstallPlugin(c);
        if (k.preview) test::StartInstalledPlugin(c);
        // A std::string makes the comparisons below compare text and not pointers.
        std::string focus = k.focus;
        if (focus == "chat") m.Chat.SetFocus();
        if (focus == "table") m.Pic1.SetFocus();
        if (focus == "list") m.Sysmsg[0].SetFocus();
        if (focus.empty()) m.SetFocusTo(nullptr);
        m.DispatchKeyDown(k.key, 0);
        EXPECT_EQ(plugin.keys, k.heard)
            << k.focus << (k.preview ? " with" : " without") << " preview, key " << k.key;
    }
}

// With the plug-in's state at -1 neither key reaches it, yet F1 still does the boss key's work.
TEST_F(Hotkeys, NoPluginCallWithoutARunningPlugin) {
    PropsOf(c()).Prop_GameDllState = -1;
    InitProp(c());
    m().Chat.SetFocus();
    Press(F2);
    Press(F1);
    EXPECT_TRUE(plugin->calls.empty());
    EXPECT_EQ(c().win.BossKeyUsed, -1);
}

// ---------------------------------------------------------------- Esc

TEST_F(Hotkeys, EscOnTheTableTogglesTheExitDialog) {
    // Flags are -1 for true and 0 for false. The warning label needs a running hand and a player
    // who is not spectating.
    struct Case {
        int16_t gameRunning, spectator;
        bool warning;
    };
    const Case cases[] = {{-1, 0, true}, {0, 0, false}, {-1, -1, false}};
    FocusTable();
    // A known, off-origin position, so that a dialog centred on the screen instead of on the
    // window would fail.
    m().Move(2250, 1200);
    c().frmExit.Show();
    Press(Esc);
    EXPECT_EQ(StateOf(c().frmExit), "hidden");
    for (const Case& k : cases) {
        test::SetHandRunning(c(), k.gameRunning != 0);
        test::SetSpectating(c(), k.spectator != 0);
        Press(Esc);
        FrmExit& e = c().frmExit;
        ASSERT_TRUE(e.Visible());
        EXPECT_EQ(e.Label2.Visible(), k.warning);
        EXPECT_FLOAT_EQ(e.Left(), 2250 + (m().Width() - e.Width()) / 2);
        EXPECT_FLOAT_EQ(e.Top(), 1200 + (m().Height() - e.Height()) / 2);
        Press(Esc);
        EXPECT_FALSE(e.Visible());
    }
    // One press closes the dialog shown by hand, then three cases press twice: 1 + 3 * 2 = 7.
    // Closing tells the plug-in as much as opening does.
    EXPECT_EQ(std::count(plugin->calls.begin(), plugin->calls.end(), "setbankstate 2"), 7);
}

TEST_F(Hotkeys, EscOnTheSmallLayoutTableTellsThePluginNothing) {
    int key = Esc;
    m().Pic2.FireKeyDown(key, 0);
    EXPECT_TRUE(c().frmExit.Visible());
    EXPECT_TRUE(plugin->calls.empty());
}

TEST_F(Hotkeys, AKeyThePluginAsksForIsPressedOnTheTable) {
    // The request carries the key code as text. The "setbankstate 2" that follows is what Esc on
    // Pic1 causes and Esc on Pic2 does not, so the key lands on the large table.
    plugin->items = {{4, "27", {}, {}}};
    AdvanceTicks(10);
    EXPECT_TRUE(c().frmExit.Visible());
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"setbankstate 2"});
    // Two requests, Alt and C, open the chat history.
    plugin->items = {{4, "18", {}, {}}, {4, "67", {}, {}}};
    AdvanceTicks(10);
    EXPECT_TRUE(c().Talk.Visible());
}

// ---------------------------------------------------------------- Alt then C

TEST_F(Hotkeys, AltThenCInEitherOrderOpensTheChatHistory) {
    // Alt and C may come in either order and Alt may repeat. Esc between them is ignored, while 88
    // or F2 breaks the pair.
    struct Case {
        std::vector<int> keys;
        bool opens;
    };
    const Case cases[] = {
        {{Alt, C}, true},      {{C, Alt}, true},      {{Alt, 88, C}, false}, {{Alt, Alt, C}, true},
        {{Alt, Esc, C}, true}, {{Alt, F2, C}, false}, {{C, C}, false},       {{Alt}, false},
    };
    FocusTable();
    m().Move(3000, 1500);
    for (const Case& k : cases) {
        c().Talk.Hide();
        // A case such as Alt alone leaves half a pair behind, which would let the next case open
        // the window too early.
        test::ReleaseAltC(c());
        c().frmExit.Hide();
        for (int key : k.keys)
            Press(key);
        std::string why;
        for (int key : k.keys)
            why += std::to_string(key) + " ";
        EXPECT_EQ(c().Talk.Visible(), k.opens) << why;
        if (!k.opens) continue;
        EXPECT_TRUE(c().Talk.Topmost()) << why;
        // Positions are in twips, 15 to a pixel: 1500 + 300 + 7603.2 = 9403.2.
        EXPECT_FLOAT_EQ(c().Talk.Top(), 1500 + 300 + 0.66f * 768 * 15) << why;
        EXPECT_EQ(c().chat.AltCKeyState, (std::array<int16_t, 2>{0, 0})) << why;
    }
    // The detector only shows the window; Alt and C again leave it shown.
    Press(Alt);
    Press(C);
    EXPECT_TRUE(c().Talk.Visible());
}

// On the table, 88 between Alt and C would break the pair. Pressed elsewhere it must not, so the
// Alt from before the focus moved still counts.
TEST_F(Hotkeys, KeysInTheChatBoxAndTheListsLeaveTheDetectorAlone) {
    FocusTable();
    Press(Alt);
    m().Chat.SetFocus();
    Press(88);
    m().Sysmsg[0].SetFocus();
    Press(88);
    FocusTable();
    Press(C);
    EXPECT_TRUE(c().Talk.Visible());
}

TEST_F(Hotkeys, OnTheSmallLayoutTableEveryKeyButEscMovesTheFocusToTheChatBox) {
    for (int key : {Alt, 88, F2}) {
        // Focus returns to Pic1 each round; otherwise the chat box would still hold it from the
        // previous key and the check would prove nothing.
        m().Pic1.SetFocus();
        int k = key;
        m().Pic2.FireKeyDown(k, 0);
        EXPECT_TRUE(m().Chat.HasFocus()) << key;
        EXPECT_EQ(c().chat.ChatHasFocus, -1) << key;
    }
    m().Pic1.SetFocus();
    int esc = Esc;
    m().Pic2.FireKeyDown(esc, 0);
    EXPECT_TRUE(m().Pic1.HasFocus());
    EXPECT_EQ(c().chat.ChatHasFocus, 0);
}

// ---------------------------------------------------------------- clicks

TEST_F(Hotkeys, AClickOnTheTableHidesThePopUps) {
    // The first word stays "shown": a click leaves the Information card open and closes the other
    // six.
    for (plat::PictureBox* table : {&m().Pic1, &m().Pic2}) {
        ShowEveryPopUp();
        table->FireClick();
        EXPECT_EQ(States(), "shown hidden hidden hidden hidden hidden hidden") << table->Name();
        // Hidden windows keep what they hold.
        EXPECT_TRUE(c().frmExit.Loaded());
    }
}

}  // namespace
