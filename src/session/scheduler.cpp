#include "session/scheduler.h"

#include <cmath>

#include "autoplay/timeout_move.h"
#include "chat/state.h"
#include "client/client.h"
#include "commands/hotkeys.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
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
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/table_reset.h"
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
// ButtonPictureIds entries: the chat button's plain and lit faces.
constexpr int kChatFacePlain = 2;
constexpr int kChatFaceLit = 3;
// The action countdown's own expiry; the boss key after too many of them.
constexpr int16_t kAnswered = 2;
constexpr int16_t kAnsweredByClient = 3;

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

void ShowCountdown(Client& c, int16_t seconds) {
    c.main.Number.SetCaption(std::to_string(seconds));
    c.main.Number.SetForeColor(seconds < 6 ? kCountdownRed : kCountdownGreen);
}

// Once the win animation has stopped, its background goes and a waiting result window is shown.
void EndOfWinAnimation(Client& c) {
    MainForm& m = c.main;
    if (m.bombPlayer.Action() != 0 || !m.Img_bg.Visible()) return;
    m.Img_bg.SetVisible(false);
    if (c.settle.ScoreAfterAnimation == On) {
        if (m.GetWindowState() != plat::WindowState::Minimized) {
            ScoreForm& s = c.Score;
            s.Move((m.Width() - s.Width()) / 2 + m.Left(), (m.Height() - s.Height()) / 2 + m.Top());
            s.Show();
            s.ZOrder(0);
        }
        c.settle.ScoreAfterAnimation = 0;
    }
}

void SendSlot(Client& c) {
    NetState& n = c.net;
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
    if (FindLobbyWindow(c) == 0)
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
    NetState& n = c.net;
    if (!SlotDue(n, SlotReceive)) return;
    SilenceWatchdog(c);
    if (WaitingBytes(n.ReceiveWriteIndex, n.ReceiveReadIndex) >= kPacketSize) {
        const ReceivedPacket packet = ReadPacket(c);
        RunReadTimeSteps(c, packet.info, packet.msg);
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
    NetState& n = c.net;
    if (!SlotDue(n, SlotConnect)) return;
    NotifyLobby(c, LobbyMsgReconnect);
    if (c.main.Winsock1.State() == plat::Winsock::kConnected) {
        n.LoginPending = On;
        NotifyLobby(c, LobbyMsgEntered);
        c.main.Winsock1.SendData(n.LoginPacket);
        RestartSlot(c, SlotConnectionWatch);
        DisableSlot(c, SlotConnect);
    }
    ResetTickCount(c, SlotConnect);
    c.props->Connected(true);
}

void BlinkSlot(Client& c) {
    NetState& n = c.net;
    if (!SlotDue(n, SlotBlink)) return;
    TableState& t = c.table;
    MainForm& m = c.main;
    if (t.DiscardBlinkCount > 0) {
        --t.DiscardBlinkCount;
        if (c.table.BlinkImage >= 0 && c.table.BlinkImage != t.PendingDiscardImage &&
            m.MJ_Image.Exists(c.table.BlinkImage)) {
            m.MJ_Image[c.table.BlinkImage].SetVisible(true);
        }
        if (t.PendingDiscardImage >= 0 && m.MJ_Image.Exists(t.PendingDiscardImage)) {
            plat::Image& img = m.MJ_Image[t.PendingDiscardImage];
            img.SetVisible(!img.Visible());
        }
        c.table.BlinkImage = t.PendingDiscardImage;
    } else if (t.PendingDiscardImage >= 0 && m.MJ_Image.Exists(t.PendingDiscardImage)) {
        m.MJ_Image[t.PendingDiscardImage].SetVisible(true);
    }
    int face = kChatFacePlain;
    if (c.chat.ChatBlinkCount >= 1) {
        face = c.chat.ChatBlinkCount % 2 == 1 ? kChatFaceLit : kChatFacePlain;
        --c.chat.ChatBlinkCount;
    }
    if (m.AnNiu.Exists(1)) LoadGifResource(c, c.win.ButtonPictureIds[face], "GIF", m.AnNiu[1]);
    ResetTickCount(c, SlotBlink);
}

void HideClock(Client& c) {
    c.main.Time_Img.SetVisible(false);
    c.main.Number.SetVisible(false);
}

void ActionCountdownSlot(Client& c) {
    NetState& n = c.net;
    if (!(IsOn(c.net.LoggedIn) && IsOn(n.TickFlag[SlotActionCountdown]))) return;
    if (!CountdownSecondDue(c, n.ActionSecondMark)) return;
    if (c.turn.ActionCountdown > 0) {
        --c.turn.ActionCountdown;
        ShowCountdown(c, c.turn.ActionCountdown);
        if (c.turn.ActionCountdown < kCountdownWarning && c.win.ActionSoundOn == On) {
            PlaySound(c, c.win.SoundTable[kSoundCountdownWarning], false);
            SetSoundVolume(c, kWarningVolume);
        }
    } else if (c.turn.OwnTurnCountdown == 0) {
        HideClock(c);
        c.turn.ActionCountdown = c.turn.CountdownDefault;
        DisableSlot(c, SlotActionCountdown);
    } else if (c.turn.ActionState < kAnswered) {
        c.turn.ActionState = kAnsweredByClient;
        if (!IsOn(c.win.BossKeyUsed) && !IsOn(c.turn.OwnTing)) {
            ++c.turn.TimeoutCount;
            if (c.turn.TimeoutLimit > 0 && c.turn.TimeoutCount >= c.turn.TimeoutLimit) {
                int16_t pluginKey = kKeyF1;
                c.props->KeyDown(pluginKey);
                int key = kKeyF1;
                Pic1_KeyDown(c, key, 0);
            }
        }
        HideClock(c);
        c.turn.ActionCountdown = c.turn.CountdownDefault;
        DisableSlot(c, SlotActionCountdown);
        if (IsOn(c.turn.OwnTing)) c.turn.ActionCountdown = 0;
        if (c.table.custom[0].ConcealedCount > 0) TimeoutMove(c);
    }
}

void ReadyCountdownSlot(Client& c) {
    NetState& n = c.net;
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    if (!(IsOn(c.net.LoggedIn) && IsOn(n.TickFlag[SlotReadyCountdown]))) return;
    if (!CountdownSecondDue(c, n.ReadySecondMark)) return;
    if (c.turn.ActionCountdown > 0) {
        --c.turn.ActionCountdown;
        ShowCountdown(c, c.turn.ActionCountdown);
        return;
    }
    HideClock(c);
    if (IsOn(c.hand.KoupaiShown)) {
        m.imgKoupai[0].SetVisible(false);
        m.imgKoupai[1].SetVisible(false);
        c.hand.KoupaiShown = 0;
    }
    if (c.hand.HandResetDone == 0) {
        if (m.AnNiu.Exists(2)) {
            ShowContinueLook(c);
        }
        c.win.ButtonDisabled[kStartButton] = On;
        ResetForComingHand(c);
    }
    SendReadyAnswer(c);
    if (IsOn(c.win.ShufflePending) && IsOn(d.SeatChangeArmed)) StartSeatChangeShow(c);
    DisableSlot(c, SlotReadyCountdown);
}

void ConnectionWatchSlot(Client& c) {
    NetState& n = c.net;
    if (!SlotDue(n, SlotConnectionWatch)) return;
    if (c.main.Winsock1.State() != plat::Winsock::kConnected) {
        c.props->Connected(false);
        if (FindLobbyWindow(c) == 0)
            EndProgram(c, "connection lost and the lobby window is gone", ExitStatus::Normal);
        if (IsOn(n.g_bCanRecon)) {
            c.net.LoggedIn = 0;
            DisableSlot(c, SlotConnectionWatch);
            LoadReconnectWindow(c);
        }
    }
    ResetTickCount(c, SlotConnectionWatch);
}

void ClaimWordSlot(Client& c) {
    NetState& n = c.net;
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
    EndOfWinAnimation(c);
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
