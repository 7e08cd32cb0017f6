/*
 * Runs the periodic work of the client from one timer. Each tick of TimerBong_Timer raises the
 * slot counters in NetState and then calls the slots in a fixed order: sending, receiving,
 * connecting, blinking, the two countdowns, the connection watch, the claim word and the props
 * plug-in. A slot acts when its TickFlag is on and its TickCount has reached its period, while the
 * two countdowns go by the clock instead. Slots steer each other through these flags: a due log-in
 * holds back sending, and a log-in that has gone out starts the connection watch. A second timer
 * queues the keep-alive message.
 */
#include "connection/scheduler.h"

#include <cmath>

#include "autoplay/timeout_move.h"
#include "chat/whisper.h"
#include "client/client.h"
#include "connection/leave.h"
#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "connection/reconnect.h"
#include "dispatch/dispatcher.h"
#include "platform/convert.h"
#include "platform/window_registry.h"
#include "props/prop_host.h"
#include "settlement/settlement.h"
#include "table/table_reset.h"
#include "video/own_camera.h"
#include "window/hotkeys.h"
#include "window/info_popup.h"
#include "window/pictures.h"
#include "window/sound.h"

namespace {

// All bits set, the usual "true" of a 16-bit flag. IsOn takes any non-zero value as on, while some
// tests below compare with -1 directly.
constexpr int16_t On = -1;
// An OLE colour keeps red in its lowest byte and green in the next: 255 is 0x0000FF, 65280 is
// 0x00FF00.
constexpr plat::OleColor kRed = 255;
constexpr plat::OleColor kGreen = 65280;

bool IsOn(int16_t flag) {
    return flag != 0;
}

double MonotonicSeconds(Client& c) {
    return static_cast<double>(c.app.Loop().Now()) / 1000.0;
}

// Looked up afresh before each use here, since the lobby may have been closed in the meantime; 0
// means that no such window was found.
void LookUpLobby(Client& c) {
    c.net.LobbyWindow = c.app.Registry().Find(c.net.LobbyCaption);
}

void PluginState(Client& c, bool connected) {
    if (c.props.Prop_GameDllState > 0 && c.props.PropPlugin) {
        int16_t flag = connected ? -1 : 0;
        c.props.PropPlugin->rec_state(3, flag);
    }
}

// The last counts, 5 to 0, are shown in red.
void ShowCountdown(Client& c, int16_t seconds) {
    c.main.Number.SetCaption(std::to_string(seconds));
    c.main.Number.SetForeColor(seconds < 6 ? kRed : kGreen);
}

// Step 3: once the win animation has stopped, its background goes and a waiting result window
// is shown.
void EndOfWinAnimation(Client& c) {
    MainForm& m = c.main;
    // The visible background doubles as the mark that an animation is still to be wound up: hiding
    // it below makes later ticks return here.
    if (m.bombPlayer.Action() != 0 || !m.Img_bg.Visible()) return;
    m.Img_bg.SetVisible(false);
    if (c.settle.ScoreAfterAnimation == -1) {
        if (m.GetWindowState() != plat::WindowState::Minimized) {
            ScoreForm& s = c.Score;
            // Centres the result window on the main window: a main window 1000 wide at left 200
            // and a result window 400 wide give (1000 - 400) / 2 + 200 = 500.
            s.Move((m.Width() - s.Width()) / 2 + m.Left(), (m.Height() - s.Height()) / 2 + m.Top());
            s.Show();
            s.ZOrder(0);
        }
        c.settle.ScoreAfterAnimation = 0;
    }
}

// Props packets held back until the next hand starts (command 45 with a value(0) group).
bool HoldBack(Client& c, const Packet& p) {
    if (p[3] != 45) return false;
    // The first value word, high byte first, in groups of eight: bytes 4 and 8 make 1032, and 1032
    // / 8 is group 129; 1032 to 1039 all fall into it.
    int group = ((p[8] << 8) | p[9]) / 8;
    DispatchState& d = c.dispatch;
    // Taking a packet switches its hold flag off, so a second one of the same group is sent as
    // usual and does not overwrite the held one.
    if (IsOn(d.HoldPropPacketA) && group == 129) {
        d.HeldPropPacketA = p;
        d.HoldPropPacketA = 0;
        return true;
    }
    if (d.GameRunning == 0 && IsOn(d.HoldPropPacketB) && group == 386) {
        d.HeldPropPacketB = p;
        d.HoldPropPacketB = 0;
        return true;
    }
    return false;
}

// Sends at most one packet per tick. With less than a whole packet waiting, or with the socket not
// connected, the slot switches itself off and leaves the ring as it is. In the waiting case below
// the flag stays on, so the next tick tries again.
void SendSlot(Client& c) {
    NetState& n = c.net;
    if (!(IsOn(n.TickFlag[0]) && n.TickCount[0] >= 1)) return;
    if (WaitingBytes(n.SendWriteIndex, n.SendReadIndex) < kPacketSize) {
        n.TickFlag[0] = 0;
    } else if (c.main.Winsock1.State() != plat::Winsock::kConnected) {
        n.TickFlag[0] = 0;
    } else if (IsOn(n.TickFlag[2]) || n.StreamMode == 0) {
        // A log-in or reconnect request is due, or the proxy handshake runs: the server must see
        // that request first, and the proxy no game packet. The packets wait for a later tick.
    } else {
        Packet p;
        TakeQueuedPacket(c, p);
        // The packet has already left the ring here, so a held one exists only in the dispatch
        // state from now on.
        if (!HoldBack(c, p)) c.main.Winsock1.SendData(p);
    }
    n.TickCount[0] = 0;
}

// Counts runs of the receive slot, not timer ticks, and only while a game runs. With an empty ring
// that slot runs every second tick, so 5000 silent runs are about 10000 ticks. ReceiveSlot sets
// the count back to 0 after each packet read during a game.
void SilenceWatchdog(Client& c) {
    NetState& n = c.net;
    if (!IsOn(c.dispatch.GameRunning)) return;
    ++n.SilentTicks;
    if (n.SilentTicks < 5000) return;
    LookUpLobby(c);
    if (n.LobbyWindow == 0) EndProgram(c, "connection silent and the lobby window is gone");
    // The plug-in is ended before the session, seats and table are reset.
    if (c.props.Prop_GameDllState > 0) {
        int16_t flag = 0;
        ExitProp(c, flag);
    }
    c.main.SetWindowState(plat::WindowState::Minimized);
    RestoreLobbyWindow(c);
    c.dispatch.HandResetDone = 0;
    ResetSession(c);
    ResetSeats(c);
    ClearTable(c);
    // The reason is shown after the reset, which empties the message lists.
    c.main.Sysmsg[0].Clear();
    c.main.Sysmsg[0].AddItem("已经与服务器断开连接，请重新入座！");
    n.SilentTicks = 0;
}

void ReceiveSlot(Client& c) {
    NetState& n = c.net;
    if (!(IsOn(n.TickFlag[1]) && n.TickCount[1] >= 2)) return;
    SilenceWatchdog(c);
    if (WaitingBytes(n.ReceiveWriteIndex, n.ReceiveReadIndex) >= kPacketSize) {
        ReadPacket(c);
        if (IsOn(c.dispatch.GameRunning)) n.SilentTicks = 0;
        DispatchCommand(c, n.info);
    }
    // Starting from 1 lets the next tick reach 2, so a backlog is worked off at one packet per
    // tick. With nothing left the count starts from 0 and the ring is looked at every second tick.
    n.TickCount[1] = WaitingBytes(n.ReceiveWriteIndex, n.ReceiveReadIndex) >= kPacketSize ? 1 : 0;
}

// While a log-in or reconnect request is due, looks at the socket every fourth tick and sends the
// prepared packet once it is connected. Until then the flag stays on and SendSlot keeps the queued
// packets back.
void ConnectSlot(Client& c) {
    NetState& n = c.net;
    if (!(IsOn(n.TickFlag[2]) && n.TickCount[2] >= 4)) return;
    NotifyLobby(c, LobbyMsgReconnect);
    if (c.main.Winsock1.State() == plat::Winsock::kConnected) {
        n.LoginPending = -1;
        NotifyLobby(c, LobbyMsgEntered);
        c.main.Winsock1.SendData(n.LoginPacket);
        // Starts the connection watch. ConnectionWatchSlot runs later in this same tick, but with
        // its count at 0 it first checks on the next one.
        n.TickFlag[5] = On;
        n.TickCount[5] = 0;
        n.TickFlag[2] = 0;
    }
    n.TickCount[2] = 0;
    PluginState(c, true);
}

void BlinkSlot(Client& c) {
    NetState& n = c.net;
    if (!(IsOn(n.TickFlag[3]) && n.TickCount[3] >= 8)) return;
    TableState& t = c.table;
    MainForm& m = c.main;
    if (t.DiscardBlinkCount > 0) {
        --t.DiscardBlinkCount;
        // When another tile has become the pending one, the earlier tile may have been left in its
        // hidden phase, so it is made visible before the new one blinks.
        if (n.BlinkImage >= 0 && n.BlinkImage != t.PendingDiscardImage &&
            m.MJ_Image.Exists(n.BlinkImage)) {
            m.MJ_Image[n.BlinkImage].SetVisible(true);
        }
        if (t.PendingDiscardImage >= 0 && m.MJ_Image.Exists(t.PendingDiscardImage)) {
            plat::Image& img = m.MJ_Image[t.PendingDiscardImage];
            img.SetVisible(!img.Visible());
        }
        n.BlinkImage = t.PendingDiscardImage;
    } else if (t.PendingDiscardImage >= 0 && m.MJ_Image.Exists(t.PendingDiscardImage)) {
        // Blinking can end on a hidden phase; the tile is shown for good.
        m.MJ_Image[t.PendingDiscardImage].SetVisible(true);
    }
    int entry = 2;
    if (n.ChatBlinkCount >= 1) {
        // Odd counts show picture 3, even ones picture 2. A count of 3 gives 3, 2, 3, and the next
        // pass returns to 2, the picture at rest.
        entry = n.ChatBlinkCount % 2 == 1 ? 3 : 2;
        --n.ChatBlinkCount;
    }
    if (m.AnNiu.Exists(1)) LoadGifResource(c, c.win.ButtonPictureIds[entry], "GIF", m.AnNiu[1]);
    n.TickCount[3] = 0;
}

void HideClock(Client& c) {
    c.main.Time_Img.SetVisible(false);
    c.main.Number.SetVisible(false);
}

// Counts the action time down by the clock, and on timeout makes the move for the player. The
// count 0 is displayed for a second before the timeout is acted on. ReadyCountdownSlot uses the
// same ActionCountdown field under its own flag and time mark.
void ActionCountdownSlot(Client& c) {
    NetState& n = c.net;
    DispatchState& d = c.dispatch;
    if (!(IsOn(d.LoggedIn) && IsOn(n.TickFlag[6]))) return;
    double now = MonotonicSeconds(c);
    if (now - n.ActionSecondMark < 1.0) return;
    // The mark moves to the present, not on by one second, so a tick that comes three seconds late
    // still takes off only one.
    n.ActionSecondMark = now;
    if (d.ActionCountdown > 0) {
        --d.ActionCountdown;
        ShowCountdown(c, d.ActionCountdown);
        if (d.ActionCountdown < 6 && c.win.ActionSoundOn == -1) {
            PlaySound(c, c.win.SoundTable[6], false);
            SetSoundVolume(c, 3000);
        }
    } else if (d.OwnTurnCountdown == 0) {
        HideClock(c);
        d.ActionCountdown = d.CountdownDefault;
        n.TickFlag[6] = 0;
    } else if (d.ActionState < 2) {
        // Set before the move is made, so that this branch, which needs a state below 2, is not
        // entered twice for one turn.
        d.ActionState = 3;
        if (!IsOn(c.win.BossKeyUsed) && !IsOn(d.OwnTing)) {
            ++d.TimeoutCount;
            // A limit of 0 or less turns this off. With a limit of 3 the third counted timeout
            // sends the key, to the plug-in and to the table window alike. The count is not reset
            // here.
            if (d.TimeoutLimit > 0 && d.TimeoutCount >= d.TimeoutLimit) {
                if (c.props.Prop_GameDllState > 0 && c.props.PropPlugin) {
                    int16_t key = 112;
                    c.props.PropPlugin->SetKeyDown(key);
                }
                int key = 112;
                Pic1_KeyDown(c, key, 0);
            }
        }
        HideClock(c);
        d.ActionCountdown = d.CountdownDefault;
        n.TickFlag[6] = 0;
        if (IsOn(d.OwnTing)) d.ActionCountdown = 0;
        if (c.table.custom[0].ConcealedCount > 0) TimeoutMove(c);
    }
}

// Counts down to the next hand. At the end it clears the old hand from the table, tells the server
// that the player is ready, and starts the shuffle display if one is pending.
void ReadyCountdownSlot(Client& c) {
    NetState& n = c.net;
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    if (!(IsOn(d.LoggedIn) && IsOn(n.TickFlag[7]))) return;
    double now = MonotonicSeconds(c);
    if (now - n.ReadySecondMark < 1.0) return;
    n.ReadySecondMark = now;
    if (d.ActionCountdown > 0) {
        --d.ActionCountdown;
        ShowCountdown(c, d.ActionCountdown);
        return;
    }
    HideClock(c);
    if (IsOn(d.KoupaiShown)) {
        m.imgKoupai[0].SetVisible(false);
        m.imgKoupai[1].SetVisible(false);
        d.KoupaiShown = 0;
    }
    // Skipped when the hand was already reset, so the reset happens once between two hands.
    if (d.HandResetDone == 0) {
        if (m.AnNiu.Exists(2)) LoadGifResource(c, c.win.ButtonPictureIds[6], "GIF", m.AnNiu[2]);
        c.win.ButtonDisabled[2] = -1;
        ResetHand(c);
        ClearTable(c);
        ResetSeats(c);
        d.HandResetDone = -1;
    }
    MessageRecord ready;
    ready.cmd = 16;
    ready.seat = c.table.custom[0].SeatBit;
    ready.value = {0, 0, 0, 1};
    SendCommand(c, ready);
    // Comes after the ready message, which needs the own seat bit; the loop below sets all the
    // seat bits to 0.
    if (IsOn(c.win.ShufflePending) && IsOn(d.SeatChangeArmed)) {
        for (SeatRecord& s : c.table.custom)
            s.SeatBit = 0;
        m.ImgShuffle.SetVisible(true);
        m.ImgShuffle.ZOrder(0);
        m.LblShuffle.SetVisible(true);
        m.LblShuffle.ZOrder(0);
        m.TimerShuffle.SetInterval(300);
        m.TimerShuffle.SetEnabled(true);
        m.LblShuffle.SetCaption(c.win.ShuffleCaptions[0]);
        m.WebBrowser2.Navigate(c.win.GameAdUrl);
        m.WebBrowser2.ZOrder(0);
        m.WebBrowser2.SetVisible(true);
        c.win.ShuffleStep = 0;
        c.win.ShufflePending = 0;
        c.win.ShuffleShown = -1;
    }
    n.TickFlag[7] = 0;
}

// Checks the socket on every tick after the log-in has been sent. When reconnecting is allowed the
// watch switches itself off, so the reconnect window is loaded once per loss; ConnectSlot switches
// it on again after the next request. LoggedIn at 0 also halts both countdowns. When it is not
// allowed, the check repeats on each tick.
void ConnectionWatchSlot(Client& c) {
    NetState& n = c.net;
    if (!(IsOn(n.TickFlag[5]) && n.TickCount[5] >= 1)) return;
    if (c.main.Winsock1.State() != plat::Winsock::kConnected) {
        PluginState(c, false);
        LookUpLobby(c);
        if (n.LobbyWindow == 0) EndProgram(c, "connection lost and the lobby window is gone");
        if (IsOn(n.g_bCanRecon)) {
            c.dispatch.LoggedIn = 0;
            n.TickFlag[5] = 0;
            n.TickCount[5] = 0;
            LoadReconnectWindow(c);
        }
    }
    n.TickCount[5] = 0;
}

void ClaimWordSlot(Client& c) {
    NetState& n = c.net;
    if (!(IsOn(n.TickFlag[9]) && n.TickCount[9] >= 40)) return;
    MainForm& m = c.main;
    int side = c.table.BubbleSide;
    if (m.Speak.Exists(side)) m.Speak[side].SetVisible(false);
    if (m.tsSpeak.Exists(side)) m.tsSpeak[side].SetVisible(false);
    m.Words.SetVisible(false);
    n.TickCount[9] = 0;
}

// A number read from a plug-in item's text: rounded to a whole number; a text that is no number
// reads as 0; a number outside the 16-bit range gives nothing.
std::optional<int16_t> ItemNumber(const std::string& text) {
    // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
    auto v = plat::ParseNumber(text);
    double r = v ? plat::RoundHalfEven(*v) : 0.0;
    // Checked before the cast, because converting a double outside the target's range is
    // undefined. Written as a negation, the test also turns away a NaN.
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(r);
}

// Carries out one item fetched from the plug-in, by its kind: a message, a text on the table, a
// packet to send, or a click, key or mouse move. The item's fields live in PropsState between
// calls, so shown text is cleared to keep it from appearing again. Items with a wrong size or an
// out-of-range number are dropped without a message.
void RelayItem(Client& c) {
    PropsState& p = c.props;
    switch (p.PropSendKind) {
        case 0:
            if (!p.PropSendText.empty()) {
                AddSystemMessage(c, p.PropSendText);
                p.PropSendText.clear();
            }
            break;
        case 1:
            if (!p.PropSendText.empty() && p.PropTextGeometry.size() == 4) {
                ShowPropText(c, p.PropSendText, p.PropTextGeometry, p.PropTextStyle);
                p.PropSendText.clear();
                p.PropTextGeometry.clear();
                p.PropTextStyle.clear();
            }
            break;
        case 2:
            if (p.PropSendPacket.size() == kPacketSize) {
                Packet packet;
                std::copy(p.PropSendPacket.begin(), p.PropSendPacket.end(), packet.begin());
                QueuePacket(c, packet);
                // QueuePacket has stamped the echo token into the copy; the plug-in's buffer gets
                // the stamped bytes back.
                std::copy(packet.begin(), packet.end(), p.PropSendPacket.begin());
            }
            break;
        case 3:
            if (auto n = ItemNumber(p.PropSendText); n && *n >= 1 && *n <= 3) Tou_Click(c, *n);
            break;
        case 4:
            if (auto n = ItemNumber(p.PropSendText)) {
                int key = *n;
                Pic1_KeyDown(c, key, 0);
            }
            break;
        case 5:
            if (auto n = ItemNumber(p.PropSendText); n && *n >= 0 && *n <= 3) {
                Tou_MouseMove(c, *n, 0, 0, 0, 0);
            }
            break;
        default:
            break;
    }
}

// Gold is read at index 0 and the prize text at index 1, each after a size check, so empty lists
// count as nothing to win.
bool OwnSeatHasSomethingToWin(const PropsState& p) {
    if (!p.PropSeatGold.empty() && p.PropSeatGold[0] > 0) return true;
    return p.PropPrizeTexts.size() > 1 && !p.PropPrizeTexts[1].empty();
}

void ChestCountdown(Client& c) {
    PropsState& p = c.props;
    if (!IsOn(p.ChestCountdownOn)) return;
    // One count of the chest countdown lasts 20 ticks; the caption is rewritten on every tick all
    // the same.
    if (++c.net.ChestTick >= 20) {
        c.net.ChestTick = 0;
        --p.ChestCountdown;
    }
    if (IsOn(p.ChestPicked)) {
        p.ChestCountdownOn = 0;
    } else if (OwnSeatHasSomethingToWin(p)) {
        c.main.LbProp.SetCaption("请选择一个宝箱打开\n" + std::to_string(p.ChestCountdown));
        if (p.ChestCountdown <= 0) {
            p.ChestCountdownOn = 0;
            OpenChest(c, static_cast<int16_t>(plat::RoundHalfEven(c.app.Loop().Random() * 4)));
        }
    } else {
        c.main.LbProp.SetCaption("请等待玩家打开宝箱\n" + std::to_string(p.ChestCountdown));
        // Those who only wait stop at 2 and pass -1 instead of a chest number, while the player
        // who may choose has until 0.
        if (p.ChestCountdown <= 2) {
            p.ChestCountdownOn = 0;
            OpenChest(c, -1);
        }
    }
}

// Step 12. Returns false when the rest of the tick is to be skipped.
bool PluginRelay(Client& c) {
    PropsState& p = c.props;
    if (!IsOn(p.PropPluginReady)) return true;
    if (p.Prop_GameDllState > 0 && p.PropPlugin) {
        int32_t count = p.PropPlugin->CheckSendBuff();
        for (int32_t i = 1; i <= count; ++i) {
            // Reset before each fetch, so that a call which sets no kind falls to the default case
            // and does not repeat the previous item.
            p.PropSendKind = -1;
            // Asked again for each item, because relaying one runs click and key handlers that may
            // change the plug-in's state.
            if (p.Prop_GameDllState <= 0 || !p.PropPlugin) return false;
            p.PropPlugin->GetSendBuff(p.PropSendPicture, p.PropSendText, p.PropSendPacket,
                                      p.PropSendKind, p.PropTextGeometry, p.PropTextStyle);
            RelayItem(c);
        }
    }
    DispatchState& d = c.dispatch;
    if (IsOn(d.PropHandEnded)) {
        // Without a plug-in there are no props results to wait for, so the settlement is shown at
        // once.
        if (p.Prop_GameDllState <= 0) {
            d.PropHandEnded = 0;
            ShowSettlement(c);
            return false;
        }
        auto showNext = [&] {
            if (p.Prop_GameDllState > 0 && p.PropPlugin) p.PropPlugin->InitShowNext(false);
        };
        // The scores are asked for on every tick until the call returns 1; until then both flags
        // stay on. In state 2 the chest round comes next and the settlement is not shown here.
        if (IsOn(d.PropScoreWait)) {
            if (p.PropPlugin && p.PropPlugin->GetScoreInfo(p.PropResultTexts, p.PropSeatGold,
                                                           p.PropPrizeTexts) == 1) {
                d.PropScoreWait = 0;
                d.PropHandEnded = 0;
                p.ChestPicked = 0;
                if (p.Prop_GameDllState == 2) {
                    StartChestRound(c);
                } else {
                    ShowSettlement(c);
                    showNext();
                }
            }
        } else {
            d.PropHandEnded = 0;
            ShowSettlement(c);
            showNext();
        }
    }
    ChestCountdown(c);
    return true;
}

// Makes a pending switch on the fourth call after it was asked for. A tick in which PluginRelay
// returns false does not count.
void OwnCameraSwitch(Client& c) {
    VideoState& v = c.video;
    if (!IsOn(v.OwnCameraSwitchPending)) return;
    if (++v.OwnCameraSwitchTicks >= 4) {
        v.OwnCameraSwitchPending = 0;
        v.OwnCameraSwitchTicks = 0;
        ShowOwnCameraOrAvatar(c, v.CameraPresent, 0);
    }
}

}  // namespace

// One tick. The send slot runs before the receive slot, so an answer queued while a packet is
// handled leaves on the next tick at the earliest.
void TimerBong_Timer(Client& c) {
    NetState& n = c.net;
    // The timer stays off while the slots run, so that a handler which processes window messages
    // cannot start a second tick inside this one.
    c.main.TimerBong.SetEnabled(false);
    // The counters rise whether or not the slot is on. Code that switches a slot on therefore
    // zeroes its count as well where a full first period matters, as ConnectSlot does for slot 5.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9})
        ++n.TickCount[i];
    EndOfWinAnimation(c);
    SendSlot(c);
    ReceiveSlot(c);
    ConnectSlot(c);
    BlinkSlot(c);
    ActionCountdownSlot(c);
    ReadyCountdownSlot(c);
    ConnectionWatchSlot(c);
    ClaimWordSlot(c);
    if (PluginRelay(c)) OwnCameraSwitch(c);
    // A slot that has reached its period starts counting again.
    for (auto [slot, period] : {std::pair{0, 1}, {1, 2}, {2, 4}, {3, 8}, {5, 1}, {9, 40}}) {
        if (n.TickCount[slot] >= period) n.TickCount[slot] = 0;
    }
    c.main.TimerBong.SetEnabled(true);
}

// The message goes through the send ring like any other, so it waits behind queued packets and
// while a log-in is due. The fields not set here stay 0.
void TimerKeepAlive_Timer(Client& c) {
    MessageRecord rec;
    rec.cmd = 24;
    rec.seat = c.table.custom[0].SeatBit;
    SendCommand(c, rec);
}
