/*
 * Takes players off the table when a command 16 says that they drop out. Both handlers subtract
 * the seat field from 15 to get the seat bits of those who go: a field of 11 gives 4. The own seat
 * bit is then compared with these bits to tell the own player's case from that of the others.
 * Names are read from the roster records before the sides are emptied, and the table is closed
 * before it is left.
 */
#include "dispatch/player_quit.h"

#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/login.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "connection/waits.h"
#include "dispatch/empty_seat.h"
#include "dispatch/state.h"
#include "props/prop_host.h"
#include "session/leave.h"
#include "session/other_exit_notice.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "table/hand_course.h"
#include "table/state.h"
#include "video/peer_video.h"
#include "window/browsers.h"
#include "window/main_form.h"
#include "window/record_window_style.h"
#include "window/state.h"

namespace {

constexpr uint8_t kEverySeat = 15;
// The window is centred before it is shown, so it does not appear elsewhere and then jump.
void ShowOnTop(plat::Form& window, const plat::Form& main) {
    records::CentreOver(window, main);
    window.Show();
    window.ZOrder(0);
}

// The own player quit: the client closes and ends.
void EndOwnTable(Client& c) {
    // The socket belongs to the main form, so it is closed before the form is unloaded; ending the
    // program comes last.
    c.props->Exit();
    c.main.Winsock1.Close();
    c.main.Unload();
    EndProgram(c, "the own player quit", ExitStatus::Normal);
}

// The wealth label's font once a seat is gone at the gold check; it keeps its place.
void SizeGoldWealthLabel(Client& c, int32_t shown) {
    const bool wide = shown >= 100;
    // Three digits need the smaller font: 128 at a scale of 0.8 gets 11, while 64 at a scale of
    // 1.0 gets 16.
    float size = c.win.ScreenScaleX < 1.0f ? (wide ? 11 : 15) : (wide ? 12 : 16);
    c.main.lbwealth.SetFontSize(size);
}

// A side emptied when the own player lacks gold.
void EmptySideAtGoldCheck(Client& c, int side) {
    // Runs for each of the three other sides once the own player is short, even where that side's
    // player has gold enough.
    AwaitTableReset(c);
    UncountSeatedPlayer(c);
    ClearSeatPanel(c, side);
    c.main.Sysmsg[0].Clear();
    ForgetSeatPlayer(c, side);
    SetPreviousName(c, side, "");
    c.props->PlayerGone(side);
    if (auto wealth = ShowWealthWithoutSeat(c, side)) SizeGoldWealthLabel(c, *wealth);
    c.video->SeatEmptied(side);
}

}  // namespace

void ContinueQuit(Client& c, const MessageRecord& rec) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    const uint8_t field = rec.seat & 15;
    // With all four bits set nobody has quit, so nothing is touched.
    if (field == kEverySeat) return;
    const uint8_t mask = kEverySeat - field;
    const uint8_t own = c.table.custom[0].SeatBit;
    DisableSlot(c, SlotReadyCountdown);
    StopGame(c);
    d.TableClosed = On;
    // The highest quitting seat decides whose quit it is; without an own seat bit no seat is
    // the own one.
    if (own != 0 && BitIndex(mask) == BitIndex(own)) EndOwnTable(c);

    AwaitTableReset(c);
    std::string names;
    for (uint8_t bit = 1; bit <= 8; bit *= 2) {
        if ((mask & bit) == 0) continue;
        // Every name brings its own comma, so the list ends with one just before the message text.
        names += c.roster.PlayerInfo[RelativeSide(own, bit)].NickName + ",";
        UncountSeatedPlayer(c);
    }
    // All three sides are emptied, whoever quit, because the table is over for everybody; the loop
    // above uncounted just the players who quit.
    for (int side = 1; side <= 3; ++side) {
        ClearSeatPanel(c, side);
        m.Sysmsg[0].Clear();
        ForgetSeatPlayer(c, side);
    }
    m.Sysmsg[0].Clear();
    m.Sysmsg[1].Clear();
    m.Sysmsg[0].AddItem(names + "退出了游戏！ " + ClockText(c));
    m.Sysmsg[1].AddItem(names + "请退出重新开始游戏.");
    ShowOnTop(c.Hero, m);
    ShowOtherExitNotice(c, "玩家" + names + "退出了游戏！游戏结束！");
    m.Winsock1.Close();
    LeaveTable(c);
}

void ContinueGoldCheck(Client& c, const MessageRecord& rec, const Packet& msg) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    StopGame(c);
    HideSeatChangeShow(c);

    const uint8_t mask = kEverySeat - (rec.seat & 15);
    const uint8_t own = c.table.custom[0].SeatBit;
    std::string others;
    for (int16_t v = 0; v < 4; ++v) {
        const auto bit = static_cast<uint8_t>(PowerOfTwo(v));
        if (bit == own || (mask & bit) == 0) continue;
        if (!others.empty()) others += "，";
        // Adding 4 keeps the left operand of % from going negative: own index 0 and v = 3 give (0
        // + 4 - 3) % 4 = side 1.
        others += c.roster.PlayerInfo[(BitIndex(own) + 4 - v) % 4].NickName;
    }
    if (!others.empty()) others = "玩家" + others;
    // Stays empty unless the own bit is among those short of gold, and so serves below as the test
    // for closing the table.
    std::string ownShort;
    if ((mask & own) != 0) {
        ownShort = others.empty() ? c.table.custom[0].name : "，" + c.table.custom[0].name;
    }
    m.Sysmsg[0].Clear();
    m.Sysmsg[0].AddItem(others + ownShort + "金币不够，退出游戏！", 0);
    DisableSlot(c, SlotReadyCountdown);
    if (m.GetWindowState() != plat::WindowState::Minimized) ShowOnTop(c.Score, m);

    if (!ownShort.empty()) {
        d.TableClosed = On;
        // The message byte holds seat bits: with the own bit set the player is told to change
        // rooms or top up, otherwise to claim the relief coins or top up.
        ShowOtherExitNotice(c, (msg[kContinueSeatChangeAt] & own) != 0
                                   ? "您的金币不够，请更换房间或充值后继续游戏！"
                                   : "您的金币不够，请领取低保或充值后继续游戏！");
        c.props->ExitWhenSettled();
        // Reconnecting is switched off before the socket closes, so that this intended close is
        // not followed by a new connection.
        DisableSlot(c, SlotConnect);
        AllowReconnect(c, false);
        DisableSlot(c, SlotConnectionWatch);
        m.TimerBong.SetEnabled(false);
        m.Winsock1.Close();
        DisableSlot(c, SlotReadyCountdown);
        for (int side = 1; side <= 3; ++side)
            EmptySideAtGoldCheck(c, side);
        if (m.TimerKeepAlive.Enabled()) m.TimerKeepAlive.SetEnabled(false);
        LeaveTable(c);
    }
    // LeaveTable lets other events run while it waits, so the countdown and the game are stopped
    // again. When only others are short, the table stays open and this is where its reset is
    // requested.
    DisableSlot(c, SlotReadyCountdown);
    StopGame(c);
    AwaitTableReset(c);
}
