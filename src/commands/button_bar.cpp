/*
 * Carries out the clicks of the command bar and keeps its buttons lit under the mouse. AnNiu_Click
 * turns an index into a call of one helper, and the title bar and the bound events both come in
 * through it. The helpers for settings, results and history load their window, place it, switch it
 * between shown and hidden and then tell the props host. Starting a hand and hiding the window do
 * more: the first answers the server after preparing the table, the second replays F1 through the
 * key handler.
 */
#include "commands/button_bar.h"

#include <array>
#include <string>

#include "chat/chat_history.h"
#include "chat/chat_packet.h"
#include "chat/huifu_form.h"
#include "chat/outgoing.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "commands/hotkeys.h"
#include "commands/settings_form.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "dispatch/dispatch_flags.h"
#include "dispatch/ready_answer.h"
#include "dispatch/state.h"
#include "props/prop_host.h"
#include "session/exit_dialog.h"
#include "session/frm_exit.h"
#include "session/leave.h"
#include "settlement/hero_form.h"
#include "settlement/round_record.h"
#include "settlement/score_form.h"
#include "table/countdown.h"
#include "table/hand_state.h"
#include "table/seats.h"
#include "table/table_reset.h"
#include "window/browsers.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/rules_page.h"
#include "window/state.h"

namespace {

// In the order of the button indexes. The array is sized by kButtons, so a button added without a
// text here would get a null pointer.
const std::array<const char*, kButtons> kToolTips = {"发送信息，快捷键为回车键",
                                                     "点击打开聊天窗口",
                                                     "点击开始新一局游戏",
                                                     "游戏的基本设置",
                                                     "最小化窗口，快捷键为F1",
                                                     "可以查看当前牌局详细结果",
                                                     "可以查看本次游戏的所有牌局详细结果",
                                                     "点击这里了解游戏规则",
                                                     "退出游戏"};

// The props plug-in's bank view follows the windows of the bar.
void TellBank(Client& c) {
    c.props->BankCovered();
}

void CentreOverMain(Client& c, plat::Form& f) {
    // Half the difference in size is added to the main window's corner: a main window 1000 wide at
    // left 200 and a form 400 wide give 300 + 200 = 500. A form larger than the main window starts
    // outside it.
    const MainForm& m = c.main;
    f.Move((m.Width() - f.Width()) / 2 + m.Left(), (m.Height() - f.Height()) / 2 + m.Top());
}

void Toggle(plat::Form& f) {
    if (f.Visible()) {
        f.Hide();
    } else {
        f.Show();
    }
}

// The line typed in the chat box, composed as Enter composes it; unlike Enter, the button knows
// no flood guard, sends in spectator mode too and leaves the box alone when nothing is sent.
void SendChatLine(Client& c) {
    const std::string line = c.main.Chat.Text();
    if (NothingToSay(c.chat, line)) return;
    MessageRecord rec = ChatRecord(c, kChatTypedLine);
    ComposeTypedLine(c, rec, line);
    // The record is composed by now, so emptying the box cannot change what is sent.
    c.main.Chat.SetText("");
    SendChatText(c, rec);
}

// Either leaves a closed table or declares the player ready for the next hand. The closed table is
// tested first, so that way out works even while the start button is disabled.
void Start(Client& c) {
    MainForm& m = c.main;
    const DispatchState& d = c.dispatch;
    c.Hero.Hide();
    c.Score.Hide();
    if (IsOn(d.TableClosed)) {
        ResetForNextTable(c);
        GiveScreenToLobby(c);
        return;
    }
    // Non-zero means disabled: the click then does no more than hide the two result windows above.
    if (c.win.ButtonDisabled[kStartButton] != 0) return;
    AllowStart(c, false);
    ShowContinueLook(c);
    m.OK[0].SetVisible(true);
    m.OK[0].ZOrder(0);
    DisableSlot(c, SlotReadyCountdown);
    HideCountdownClock(c);
    EnableButton(c, kStartButton, false);
    // The table is cleared only if that has not been done for this hand, and before the ready
    // answer goes out.
    if (c.hand.HandResetDone == 0) ResetForComingHand(c);
    SendReadyAnswer(c);
    // The seat change show needs both flags and starts after the answer has been sent.
    if (IsOn(c.win.ShufflePending) && IsOn(d.SeatChangeArmed)) {
        ClearSeatBits(c);
        StartSeatChangeShow(c);
    }
}

void Settings(Client& c) {
    const MainForm& m = c.main;
    VosSetForm& v = c.VosSet;
    v.Load();
    // Only a scale of exactly 1 takes the larger factor. With a main window of 1000 by 700 and a
    // form of 300 by 200, the form goes to left 1000 - 330 = 670 and top 700 - 270 = 430.
    float factor = c.win.ScreenScaleX == 1.0f ? 1.35f : 1.27f;
    // Measured from the screen's corner, not from the main window's.
    v.Move(m.Width() - 1.1f * v.Width(), m.Height() - factor * v.Height());
    Toggle(v);
    TellBank(c);
}

void Hide(Client& c) {
    c.main.SetWindowState(plat::WindowState::Minimized);
    for (plat::Form* f : std::initializer_list<plat::Form*>{&c.Hero, &c.Score, &c.Talk, &c.VosSet,
                                                            &c.frmExit, &c.huifu}) {
        f->Hide();
    }
    // The handler takes the key by reference and may change it, hence a variable. F1 goes to the
    // plug-in and then, if it is still F1, runs the boss key, which minimises the lobby window
    // too.
    int key = kKeyF1;
    Form_KeyDown(c, key, 0);
}

void LatestResult(Client& c) {
    ScoreForm& s = c.Score;
    s.Load();
    CentreOverMain(c, s);
    // Written out instead of calling Toggle, because a record is loaded only when the window is
    // about to open. With juNum at 5, record 4 is loaded while the hand is played and record 5
    // once it is over.
    if (s.Visible()) {
        s.Hide();
    } else {
        // The running hand has no record yet.
        LoadRoundRecord(c, static_cast<int16_t>(c.hand.juNum - (IsOn(c.hand.HandPlaying) ? 1 : 0)));
        s.Show();
    }
    TellBank(c);
}

void History(Client& c) {
    c.Hero.Load();
    CentreOverMain(c, c.Hero);
    Toggle(c.Hero);
    TellBank(c);
}

void ExitDialog(Client& c) {
    // Told before the early return below, so the bank hears of closing the dialog as well as of
    // opening it.
    TellBank(c);
    if (c.frmExit.Visible()) {
        c.frmExit.Hide();
        return;
    }
    // Loaded and made topmost while still hidden, before ShowExitDialog brings it up.
    c.frmExit.Load();
    c.frmExit.SetTopmost(true);
    ShowExitDialog(c);
}

}  // namespace

void AnNiu_Click(Client& c, int16_t index) {
    switch (index) {
        case 0:
            SendChatLine(c);
            break;
        case 1:
            if (c.Talk.Visible()) {
                c.Talk.Hide();
            } else {
                ShowTalkOverTable(c);
            }
            break;
        case 2:
            Start(c);
            break;
        case 3:
            Settings(c);
            break;
        case 4:
            Hide(c);
            break;
        case 5:
            LatestResult(c);
            break;
        case 6:
            History(c);
            break;
        case 7:
            OpenRulesPage(c);
            break;
        case 8:
            ExitDialog(c);
            break;
        default:
            break;
    }
}

void AnNiu_MouseMove(Client& c, int16_t index) {
    // Guards the index into the tool tips and the control array.
    if (index < 0 || index >= kButtons) return;
    // Read once, so that the plain and the lit looks of this pass agree on the start button.
    const bool startLooks = StartButtonLooksNew(c);
    for (int16_t k = 0; k < kButtons; ++k) {
        if (k != index) UnlightButton(c, k, startLooks);
    }
    LightButton(c, index, startLooks);
    c.main.AnNiu[index].SetToolTipText(kToolTips[static_cast<size_t>(index)]);
}

void BindButtonBarEvents(Client& c) {
    plat::ControlEvents& bar = c.main.AnNiu.Events();
    // The handlers hold the client by reference; the bar belongs to a form the client owns, so
    // they do not outlive it.
    bar.Click = [&c](int i) { AnNiu_Click(c, static_cast<int16_t>(i)); };
    bar.MouseMove = [&c](int i, int, int, float, float) {
        AnNiu_MouseMove(c, static_cast<int16_t>(i));
    };
}
