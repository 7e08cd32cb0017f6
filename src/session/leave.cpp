#include "session/leave.h"

#include "chat/bubbles.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/login.h"
#include "connection/player_info.h"
#include "connection/roster.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "connection/waits.h"
#include "dispatch/dispatch_flags.h"
#include "platform/net/winsock.h"
#include "props/prop_host.h"
#include "session/frm_reconnect.h"
#include "settlement/clear_settlement.h"
#include "settlement/hero_form.h"
#include "settlement/record_board.h"
#include "settlement/round_record.h"
#include "settlement/score_form.h"
#include "table/countdown.h"
#include "table/hand_course.h"
#include "table/hand_state.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "video/peer_video.h"
#include "window/browsers.h"
#include "window/button_looks.h"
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
    for (TickSlot slot : {SlotSend, SlotReceive, SlotConnect, SlotBlink, SlotConnectionWatch,
                          SlotActionCountdown, SlotReadyCountdown, SlotClaimWord}) {
        DisableSlot(c, slot);
    }
    ResetTickCount(c, SlotConnectionWatch);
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
        SetSeatName(c, side, "");
        SetSeatBit(c, side, 0);
        ClearPlayer(c, side);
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

Packet LeavePacket(const Client& c) {
    MessageRecord leave;
    leave.cmd = CmdContinue;
    leave.seat = c.table.custom[0].SeatBit;
    return EncodeMessage(leave);
}

void LeaveTable(Client& c) {
    const NetState& n = c.net;
    MainForm& m = c.main;
    Packet leave = LeavePacket(c);
    c.video->LeaveTable();
    StopScheduler(c);
    // While the proxy handshake runs the server is not reached yet, and the proxy must see no
    // game packet.
    if (m.Winsock1.State() == plat::Winsock::kConnected && n.StreamMode != 0) {
        m.Winsock1.SendData(leave);
    }
    WaitSeconds(c, IsOn(c.net.Reconnecting) ? kLeaveWaitAfterReconnectSeconds : kLeaveWaitSeconds);
    UnloadSpeechBubbles(c);
    AllowReconnect(c, false);
    HideSeatChangeShow(c);
    m.TimerShuffle.SetEnabled(false);
}

void ResetSession(Client& c) {
    MainForm& m = c.main;
    StopGame(c);
    EnableButton(c, kStartButton, false);
    StopScheduler(c);
    // Attempts to win back the connection belong to the table being left: they stop with it.
    c.frmReconnect.Unload();
    m.Sysmsg[0].Clear();
    m.Sysmsg[1].Clear();

    m.Winsock1.Close();
    EndLoginWait(c);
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
    // Each part of the client forgets the table.
    ResetRoster(c);
    ResetHandState(c);
    ResetTimeoutCount(c);
    AllowStart(c, true);
    // A restore cut short by the leaving holds the bar no longer.
    ReleaseBarAfterRestore(c, StartButtonLooksNew(c));
    m.WQ_Image.SetVisible(false);
    m.imgKoupai[0].SetVisible(false);
    m.imgKoupai[1].SetVisible(false);

    DeleteResultHistory(c);
    m.SetWindowState(plat::WindowState::Minimized);
    UnloadSpeechBubbles(c);
    m.lbwealth.SetCaption("0");
    m.lbwealth.SetVisible(false);
    m.Imgwealth.SetVisible(false);
    c.props->Exit();
}

void ResetForNextTable(Client& c, BunChoice bun) {
    AwaitTableReset(c);
    ResetSession(c);
    ResetSeats(c);
    if (bun == BunChoice::Clear) ClearMeatBunChoice(c);
    ClearTable(c);
}
