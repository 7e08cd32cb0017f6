/*
 * Turns key presses and table clicks into the boss key, plug-in keys, the exit dialog and the chat
 * history. Each key handler passes BossKey a constant plan that says which windows to hide, unload
 * or leave and when the plug-in gets F1. Steps that may fail are wrapped one by one, so that the
 * table and the lobby window still go away if a pop-up fails. The key code travels by reference,
 * because the plug-in may replace it before the handler tests it.
 */
#include "commands/hotkeys.h"

#include <initializer_list>

#include "chat/chat_box.h"
#include "chat/chat_history.h"
#include "chat/huifu_form.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "commands/info_popup.h"
#include "commands/settings_form.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "platform/core/errors.h"
#include "props/prop_host.h"
#include "session/exit_dialog.h"
#include "session/frm_exit.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "table/countdown.h"
#include "window/boss_key.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// What a handler does to a window when it carries out the boss key.
enum class Close { Keep, Hide, Unload };
// When the handler passes F1 to the plug-in itself, relative to minimising the window.
enum class PluginF1 { Never, BeforeMinimise, AfterMinimise };

// What one handler does on F1. The field records covers both Hero and Score.
struct BossKeyPlan {
    Close information, talk, huifu, vosSet, frmExit, records;
    bool countdownToZero;
    PluginF1 plugin;
};

// Form and chat plans say Never because Form_KeyDown and Chat_KeyDown have already passed F1 to
// the plug-in before BossKey runs.
constexpr BossKeyPlan kFormPlan{Close::Unload, Close::Hide, Close::Hide, Close::Keep,
                                Close::Keep,   Close::Keep, false,       PluginF1::Never};
constexpr BossKeyPlan kChatPlan{Close::Hide, Close::Hide, Close::Keep, Close::Hide,
                                Close::Hide, Close::Hide, true,        PluginF1::Never};
// The picture handlers and the message lists do not pass F1 themselves, so their plans have
// BossKey do it.
constexpr BossKeyPlan kPic1Plan{Close::Hide, Close::Hide, Close::Keep, Close::Hide,
                                Close::Hide, Close::Hide, true,        PluginF1::BeforeMinimise};
constexpr BossKeyPlan kPic2Plan{Close::Hide, Close::Hide, Close::Keep, Close::Hide,
                                Close::Hide, Close::Hide, true,        PluginF1::AfterMinimise};
constexpr BossKeyPlan kSysmsgPlan{
    Close::Unload, Close::Hide, Close::Hide, Close::Hide,
    Close::Unload, Close::Hide, true,        PluginF1::BeforeMinimise};

void Apply(Close what, plat::Form& f) {
    // Keep matches neither test and leaves the window as it is.
    plat::SkipIfFails([&] {
        if (what == Close::Hide) f.Hide();
        if (what == Close::Unload) f.Unload();
    });
}

// F1 to the plug-in as the constant it is.
void PluginF1Key(Client& c) {
    plat::SkipIfFails([&] {
        // A local copy: whatever the plug-in writes into it is dropped.
        int16_t key = kKeyF1;
        c.props->KeyDown(key);
    });
}

// F1-F6 to the plug-in by reference: the handler goes on with the code the plug-in leaves.
void PluginFunctionKey(Client& c, int& keyCode) {
    if (keyCode < kKeyF1 || keyCode > kKeyF6) return;
    plat::SkipIfFails([&] {
        int16_t key = static_cast<int16_t>(keyCode);
        c.props->KeyDown(key);
        // Written back only after KeyDown returns, so a failed call leaves the code unchanged. If
        // the plug-in turns 112 into 0, Form_KeyDown no longer sees F1 and skips the boss key.
        keyCode = key;
    });
}

// Marks the boss key as used first, then clears the pop-ups, minimises the table and leaves the
// lobby window for last.
void BossKey(Client& c, const BossKeyPlan& plan) {
    MarkBossKeyUsed(c, true);
    Apply(plan.information, c.Information);
    Apply(plan.talk, c.Talk);
    Apply(plan.huifu, c.huifu);
    Apply(plan.vosSet, c.VosSet);
    Apply(plan.frmExit, c.frmExit);
    Apply(plan.records, c.Hero);
    Apply(plan.records, c.Score);
    if (plan.countdownToZero) SetCountdownDefault(c, 0);
    if (plan.plugin == PluginF1::BeforeMinimise) PluginF1Key(c);
    plat::SkipIfFails([&] { c.main.SetWindowState(plat::WindowState::Minimized); });
    if (plan.plugin == PluginF1::AfterMinimise) PluginF1Key(c);
    MinimizeLobbyWindow(c);
}

// Alt then C, in either order, opens the chat history window; any other key starts again.
void AltThenC(Client& c, int keyCode) {
    // Asked on each key that reaches here, since a key other than Alt or C has to break the
    // sequence.
    if (AltAndCPressed(c, keyCode)) plat::SkipIfFails([&] { ShowTalkOverTable(c); });
}

void ToggleExitDialog(Client& c) {
    if (c.frmExit.Visible()) {
        c.frmExit.Hide();
        return;
    }
    plat::SkipIfFails([&] { ShowExitDialog(c); });
}

void HidePopUps(Client& c) {
    // The player card is not in this list, so a click on the table does not close it here.
    for (plat::Form* f : std::initializer_list<plat::Form*>{&c.Talk, &c.huifu, &c.Score, &c.Hero,
                                                            &c.VosSet, &c.frmExit}) {
        plat::SkipIfFails([&] { f->Hide(); });
    }
}

}  // namespace

void Form_KeyDown(Client& c, int& keyCode, int) {
    // F2 to F6 are passed on here only while the chat box lacks the focus, because Chat_KeyDown
    // passes them itself. F1 is passed on in both cases.
    if (keyCode == kKeyF1 || c.chat.ChatHasFocus == 0) PluginFunctionKey(c, keyCode);
    if (keyCode == kKeyF1) BossKey(c, kFormPlan);
}

void Chat_KeyDown(Client& c, int& keyCode, int) {
    PluginFunctionKey(c, keyCode);
    if (keyCode == kKeyF1) BossKey(c, kChatPlan);
}

void Pic1_KeyDown(Client& c, int& keyCode, int) {
    if (keyCode == kKeyF1) BossKey(c, kPic1Plan);
    if (keyCode == kKeyEsc) {
        // The table picture tells the bank before the exit dialog opens or closes; the
        // small-layout picture does not.
        plat::SkipIfFails([&] { c.props->BankCovered(); });
        ToggleExitDialog(c);
        return;
    }
    AltThenC(c, keyCode);
}

void Pic2_KeyDown(Client& c, int& keyCode, int) {
    if (keyCode == kKeyF1) BossKey(c, kPic2Plan);
    if (keyCode == kKeyEsc) {
        ToggleExitDialog(c);
        return;
    }
    AltThenC(c, keyCode);
    // Every key except Esc ends by giving the chat box the focus, F1 included.
    plat::SkipIfFails([&] { c.main.Chat.SetFocus(); });
}

void Sysmsg_KeyDown(Client& c, int, int& keyCode, int) {
    if (keyCode == kKeyF1) BossKey(c, kSysmsgPlan);
}

void Pic1_Click(Client& c) {
    HidePopUps(c);
}

void Pic2_Click(Client& c) {
    HidePopUps(c);
}

void BindHotkeyEvents(Client& c) {
    MainForm& m = c.main;
    // The key is taken by reference in these handlers, so a code changed by the plug-in also
    // reaches the event's sender.
    m.OnKeyDown = [&c](int& key, int shift) { Form_KeyDown(c, key, shift); };
    m.Pic1.Events().KeyDown = [&c](int, int& key, int shift) { Pic1_KeyDown(c, key, shift); };
    m.Pic2.Events().KeyDown = [&c](int, int& key, int shift) { Pic2_KeyDown(c, key, shift); };
    m.Chat.Events().KeyDown = [&c](int, int& key, int shift) { Chat_KeyDown(c, key, shift); };
    m.Sysmsg.Events().KeyDown = [&c](int i, int& key, int shift) {
        Sysmsg_KeyDown(c, i, key, shift);
    };
    m.Pic1.Events().Click = [&c](int) { Pic1_Click(c); };
    m.Pic2.Events().Click = [&c](int) { Pic2_Click(c); };
    m.Chat.Events().GotFocus = [&c](int) { Chat_GotFocus(c); };
    m.Chat.Events().LostFocus = [&c](int) { Chat_LostFocus(c); };
}
