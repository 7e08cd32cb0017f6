#include "session/scheduler.h"

#include <cmath>

#include "autoplay/timeout_move.h"
#include "chat/chat_display.h"
#include "chat/state.h"
#include "client/client.h"
#include "commands/hotkeys.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/login.h"
#include "connection/packet.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "connection/waits.h"
#include "dispatch/dispatcher.h"
#include "dispatch/ready_answer.h"
#include "dispatch/state.h"
#include "platform/net/winsock.h"
#include "props/prop_host.h"
#include "session/leave.h"
#include "session/read_steps.h"
#include "session/reconnect.h"
#include "session/state.h"
#include "settlement/settlement.h"
#include "settlement/state.h"
#include "table/countdown.h"
#include "table/discard_blink.h"
#include "table/hand_state.h"
#include "table/own_hand_input.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "table/turn_offer.h"
#include "table/turn_state.h"
#include "video/peer_video.h"
#include "window/browsers.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// Receive-slot runs during a hand without a packet after which the connection counts as lost.
constexpr int32_t kSilentRunsLimit = 5000;
// The countdown slots run once this many milliseconds have passed since their last run.
constexpr int64_t kCountdownStepMs = 1000;
// Below this many seconds the countdown shows red, and the action countdown warns.
constexpr int16_t kCountdownWarning = 6;
constexpr int16_t kWarningVolume = 3000;
// The action countdown's own expiry.
constexpr int16_t kAnswered = 2;

// Whether a countdown slot whose last run was at `mark` runs now. The marks are set only by the
// slots' own runs, so a countdown started on an idle slot takes its first second at once, and
// one started while the slot ran recently goes on with that second. The time between them is
// taken in whole milliseconds: two clock readings in seconds can differ by a hair less than a
// second when a whole second has passed.
bool CountdownSecondDue(Client& c, double& mark) {
    const double now = MonotonicSeconds(c);
    if (std::llround((now - mark) * 1000.0) < kCountdownStepMs) return false;
    mark = now;
    return true;
}

void SendSlot(Client& c) {
    const NetState& n = c.net;
    if (!SlotDue(n, SlotSend)) return;
    if (WaitingBytes(n.SendWriteIndex, n.SendReadIndex) < kPacketSize) {
        DisableSlot(c, SlotSend);
    } else if (c.main.Winsock1.State() != plat::Winsock::kConnected) {
        DisableSlot(c, SlotSend);
    } else if (IsOn(n.TickFlag[SlotConnect]) || n.StreamMode == 0) {
        // A log-in or reconnect request is due, or the proxy handshake runs: the server must see
        // that request first, and the proxy no game packet. The packets wait for a later tick.
    } else {
        Packet p;
        TakeQueuedPacket(c, p);
        // The props plug-in may keep its packet back until the next hand starts.
        if (!c.props->HoldForNextHand(p)) c.main.Winsock1.SendData(p);
    }
    ResetTickCount(c, SlotSend);
}

void SilenceWatchdog(Client& c) {
    if (!IsOn(c.hand.GameRunning)) return;
    ++c.session.SilentTicks;
    if (c.session.SilentTicks < kSilentRunsLimit) return;
    if (FindLobbyWindow(c) == LobbyLookup::Gone)
        EndProgram(c, "connection silent and the lobby window is gone", ExitStatus::Normal);
    c.props->Exit();
    c.main.SetWindowState(plat::WindowState::Minimized);
    RestoreLobbyWindow(c);
    ResetForNextTable(c);
    // The reason is shown after the reset, which empties the message lists.
    c.main.Sysmsg[0].Clear();
    c.main.Sysmsg[0].AddItem("已经与服务器断开连接，请重新入座！");
    c.session.SilentTicks = 0;
}

void ReceiveSlot(Client& c) {
    const NetState& n = c.net;
    if (!SlotDue(n, SlotReceive)) return;
    SilenceWatchdog(c);
    if (WaitingBytes(n.ReceiveWriteIndex, n.ReceiveReadIndex) >= kPacketSize) {
        const ReceivedPacket packet = ReadNextPacket(c);
        if (IsOn(c.hand.GameRunning)) c.session.SilentTicks = 0;
        DispatchCommand(c, packet.info, packet.msg);
    }
    // While whole packets still wait, the slot runs again at the next tick.
    if (WaitingBytes(n.ReceiveWriteIndex, n.ReceiveReadIndex) >= kPacketSize) {
        DueAtNextTick(c, SlotReceive);
    } else {
        ResetTickCount(c, SlotReceive);
    }
}

void ConnectSlot(Client& c) {
    const NetState& n = c.net;
    if (!SlotDue(n, SlotConnect)) return;
    NotifyLobby(c, LobbyMsgReconnect);
    if (c.main.Winsock1.State() == plat::Winsock::kConnected) SendLoginRequest(c);
    ResetTickCount(c, SlotConnect);
    c.props->Connected(true);
}

void BlinkSlot(Client& c) {
    const NetState& n = c.net;
    if (!SlotDue(n, SlotBlink)) return;
    BlinkLatestDiscard(c);
    BlinkChatButton(c);
    ResetTickCount(c, SlotBlink);
}

void ActionCountdownSlot(Client& c) {
    const NetState& n = c.net;
    if (!(IsOn(c.net.LoggedIn) && IsOn(n.TickFlag[SlotActionCountdown]))) return;
    if (!CountdownSecondDue(c, c.session.ActionSecondMark)) return;
    if (c.turn.ActionCountdown > 0) {
        const int16_t seconds = CountDownSecond(c);
        ShowCountdownSecond(c, seconds);
        if (seconds < kCountdownWarning && c.win.ActionSoundOn == On) {
            PlaySound(c, c.win.SoundTable[kSoundCountdownWarning], false);
            SetSoundVolume(c, kWarningVolume);
        }
    } else if (c.turn.OwnTurnCountdown == 0) {
        StopActionCountdown(c);
    } else if (c.turn.ActionState < kAnswered) {
        AnswerTurnForPlayer(c);
        if (!IsOn(c.win.BossKeyUsed) && !IsOn(c.turn.OwnTing)) {
            const int16_t timeouts = CountTimeout(c);
            if (c.turn.TimeoutLimit > 0 && timeouts >= c.turn.TimeoutLimit) {
                int16_t pluginKey = kKeyF1;
                c.props->KeyDown(pluginKey);
                int key = kKeyF1;
                Pic1_KeyDown(c, key, 0);
            }
        }
        StopActionCountdown(c);
        if (IsOn(c.turn.OwnTing)) SetCountdown(c, 0);
        if (c.table.custom[0].ConcealedCount > 0) TimeoutMove(c);
    }
}

void ReadyCountdownSlot(Client& c) {
    const NetState& n = c.net;
    const DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    if (!(IsOn(c.net.LoggedIn) && IsOn(n.TickFlag[SlotReadyCountdown]))) return;
    if (!CountdownSecondDue(c, c.session.ReadySecondMark)) return;
    if (c.turn.ActionCountdown > 0) {
        ShowCountdownSecond(c, CountDownSecond(c));
        return;
    }
    HideCountdownClock(c);
    if (c.hand.HandResetDone == 0) {
        if (m.AnNiu.Exists(2)) {
            ShowContinueLook(c);
        }
        EnableButton(c, kStartButton, false);
        ResetForComingHand(c);
    }
    SendReadyAnswer(c);
    if (IsOn(c.win.ShufflePending) && IsOn(d.SeatChangeArmed)) {
        ClearSeatBits(c);
        StartSeatChangeShow(c);
    }
    DisableSlot(c, SlotReadyCountdown);
}

void ConnectionWatchSlot(Client& c) {
    const NetState& n = c.net;
    if (!SlotDue(n, SlotConnectionWatch)) return;
    if (c.main.Winsock1.State() != plat::Winsock::kConnected) {
        c.props->Connected(false);
        if (FindLobbyWindow(c) == LobbyLookup::Gone)
            EndProgram(c, "connection lost and the lobby window is gone", ExitStatus::Normal);
        if (IsOn(n.g_bCanRecon)) {
            LoginLost(c);
            DisableSlot(c, SlotConnectionWatch);
            LoadReconnectWindow(c);
        }
    }
    ResetTickCount(c, SlotConnectionWatch);
}

void ClaimWordSlot(Client& c) {
    const NetState& n = c.net;
    if (!SlotDue(n, SlotClaimWord)) return;
    MainForm& m = c.main;
    int side = c.table.BubbleSide;
    if (m.Speak.Exists(side)) m.Speak[side].SetVisible(false);
    if (m.tsSpeak.Exists(side)) m.tsSpeak[side].SetVisible(false);
    m.Words.SetVisible(false);
    ResetTickCount(c, SlotClaimWord);
}

}  // namespace

void TimerBong_Timer(Client& c) {
    c.main.TimerBong.SetEnabled(false);
    CountTick(c);
    ShowResultAfterAnimation(c);
    SendSlot(c);
    ReceiveSlot(c);
    ConnectSlot(c);
    BlinkSlot(c);
    ActionCountdownSlot(c);
    ReadyCountdownSlot(c);
    ConnectionWatchSlot(c);
    ClaimWordSlot(c);
    if (c.props->Tick()) c.video->Tick();
    RestartFinishedPeriods(c);
    c.main.TimerBong.SetEnabled(true);
}

void TimerKeepAlive_Timer(Client& c) {
    MessageRecord rec;
    rec.cmd = CmdKeepAlive;
    rec.seat = c.table.custom[0].SeatBit;
    SendCommand(c, rec);
}
