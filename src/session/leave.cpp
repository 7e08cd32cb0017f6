#include "session/leave.h"

#include <filesystem>

#include "chat/bubbles.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/player_info.h"
#include "connection/state.h"
#include "connection/waits.h"
#include "dispatch/state.h"
#include "platform/net/winsock.h"
#include "props/prop_host.h"
#include "session/frm_reconnect.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "video/peer_video.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// The longest ResetSession waits for the closed socket to stop reporting connected.
constexpr plat::Millis kCloseWaitLimitMs = 2000;
// How long LeaveTable lets the leave packet travel before the bubbles go: longer after a
// reconnect.
constexpr float kLeaveWaitSeconds = 0.4f;
constexpr float kLeaveWaitAfterReconnectSeconds = 0.8f;

// Every working slot of the scheduler off, and both of its timers stopped.
void StopScheduler(Client& c) {
    NetState& n = c.net;
    for (TickSlot slot : {SlotSend, SlotReceive, SlotConnect, SlotBlink, SlotConnectionWatch,
                          SlotActionCountdown, SlotReadyCountdown, SlotClaimWord}) {
        n.TickFlag[slot] = 0;
    }
    n.TickCount[SlotConnectionWatch] = 0;
    c.main.TimerBong.SetEnabled(false);
    c.main.TimerKeepAlive.SetEnabled(false);
}

void ClearSeatPanels(Client& c) {
    MainForm& m = c.main;
    for (int side = 0; side < 4; ++side) {
        if (m.Tou.Exists(side)) m.Tou[side].SetPicture(plat::Picture());
        if (m.Nid.Exists(side)) m.Nid[side].SetCaption("");
        if (m.Cash.Exists(side)) m.Cash[side].SetCaption("");
        if (m.Level.Exists(side)) m.Level[side].SetCaption("");
        c.table.custom[side].name.clear();
        c.table.custom[side].SeatBit = 0;
        ClearProfile(c.dispatch.PlayerInfo[side]);
    }
}

void ClearResultWindows(Client& c) {
    HeroForm& h = c.Hero;
    ScoreForm& s = c.Score;
    ClearRecordBoard(c);
    for (int side = 0; side < 4; ++side) {
        h.Tou[side].SetPicture(plat::Picture());
        h.ID[side].SetCaption("");
        h.Hide();
        s.Tou[side].SetPicture(plat::Picture());
        s.ID[side].SetCaption("");
        s.State[side].Clear();
        s.State[side + 4].Clear();
        s.Hide();
        if (c.main.OK.Exists(side)) c.main.OK[side].SetVisible(false);
    }
}

}  // namespace

void DeleteResultHistory(Client& c) {
    std::error_code ec;
    std::filesystem::path history = std::filesystem::path(c.app.ProgramPath()) / "info.wq";
    if (std::filesystem::exists(history, ec)) std::filesystem::remove(history, ec);
}

Packet LeavePacket(const Client& c) {
    MessageRecord leave;
    leave.cmd = CmdContinue;
    leave.seat = c.table.custom[0].SeatBit;
    return EncodeMessage(leave);
}

void LeaveTable(Client& c) {
    NetState& n = c.net;
    MainForm& m = c.main;
    Packet leave = LeavePacket(c);
    c.video->LeaveTable();
    StopScheduler(c);
    // While the proxy handshake runs the server is not reached yet, and the proxy must see no
    // game packet.
    if (m.Winsock1.State() == plat::Winsock::kConnected && n.StreamMode != 0) {
        m.Winsock1.SendData(leave);
    }
    WaitSeconds(
        c, IsOn(c.dispatch.Reconnecting) ? kLeaveWaitAfterReconnectSeconds : kLeaveWaitSeconds);
    UnloadSpeechBubbles(c);
    n.g_bCanRecon = 0;
    m.LblShuffle.SetVisible(false);
    m.ImgShuffle.SetVisible(false);
    m.TimerShuffle.SetEnabled(false);
    c.win.ShufflePending = 0;
    c.win.ShuffleShown = 0;
    m.WebBrowser2.SetVisible(false);
}

void ResetSession(Client& c) {
    NetState& n = c.net;
    MainForm& m = c.main;
    DispatchState& d = c.dispatch;
    d.GameRunning = 0;
    c.win.ButtonDisabled[kStartButton] = On;
    StopScheduler(c);
    // Attempts to win back the connection belong to the table being left: they stop with it.
    c.frmReconnect.Unload();
    m.Sysmsg[0].Clear();
    m.Sysmsg[1].Clear();

    m.Winsock1.Close();
    n.LoginPending = 0;
    // Wait, letting other events run, while the socket still reports connected; not for ever.
    plat::EventLoop& loop = c.app.Loop();
    plat::Millis until = loop.Now() + kCloseWaitLimitMs;
    while (m.Winsock1.State() == plat::Winsock::kConnected && loop.Now() < until) {
        WaitMilliseconds(c, 10);
    }

    ClearSeatPanels(c);
    ClearResultWindows(c);
    for (int i = 0; i < 3; ++i) {
        if (m.Speak.Exists(i)) m.Speak[i].SetVisible(false);
        if (m.tsSpeak.Exists(i)) m.tsSpeak[i].SetVisible(false);
    }
    m.Words.SetVisible(false);
    c.Talk.Text1.Clear();
    d.SeatedCount = 0;
    d.GameRunning = 0;
    m.WQ_Image.SetVisible(false);
    m.imgKoupai[0].SetVisible(false);
    m.imgKoupai[1].SetVisible(false);
    d.TimeoutCount = 0;
    d.StartEnabled = On;

    DeleteResultHistory(c);
    d.HandResetDone = 0;
    d.juNum = 0;
    m.SetWindowState(plat::WindowState::Minimized);
    UnloadSpeechBubbles(c);
    d.RosterComplete = 0;
    m.lbwealth.SetCaption("0");
    m.lbwealth.SetVisible(false);
    m.Imgwealth.SetVisible(false);
    d.SeatWealth = {0, 0, 0, 0};
    c.props->Exit();
}

void ResetForNextTable(Client& c, BunChoice bun) {
    c.dispatch.HandResetDone = 0;
    ResetSession(c);
    ResetSeats(c);
    if (bun == BunChoice::Clear) c.dispatch.MeatBunChoice = 0;
    ClearTable(c);
}
