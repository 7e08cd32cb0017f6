#include "dispatch/player_left.h"

#include <optional>
#include <string>

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/packet_format.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "connection/waits.h"
#include "dispatch/empty_seat.h"
#include "dispatch/state.h"
#include "platform/core/text.h"
#include "props/prop_host.h"
#include "settlement/clear_settlement.h"
#include "table/countdown.h"
#include "table/hand_course.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "video/peer_video.h"
#include "window/browsers.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

constexpr int16_t kShortCountdown = 10;
constexpr int16_t kLongCountdown = 15;

// The account name of the player who left; its first byte may have been sent one higher. A
// shifted first byte of 0 stands for no character: the name matches no seat (nullopt).
std::optional<std::string> LeftAccount(const Packet& msg) {
    int first = msg[kLeftNameAt];
    if (msg[kLeftNameShiftedAt] == 1) {
        if (first == 0) return std::nullopt;
        --first;
    }
    return plat::CharFromByte(static_cast<uint8_t>(first)) +
           ReadByteText(msg, kLeftNameAt + 1, kLeftNameEnd);
}

void EmptyLeftSide(Client& c, int side) {
    MainForm& m = c.main;
    AwaitTableReset(c);
    UncountSeatedPlayer(c);
    ClearSeatPanel(c, side);
    m.Sysmsg[0].Clear();
    m.Sysmsg[0].AddItem(c.roster.PlayerInfo[side].NickName + "退出了游戏 " + ClockText(c));
    m.Sysmsg[1].Clear();
    SetPreviousName(c, side, "");
    ForgetSeatPlayer(c, side);
    c.video->SeatEmptied(side);
    c.props->PlayerGone(side);
    if (auto wealth = ShowWealthWithoutSeat(c, side)) PlaceBreakWealthLabel(c, *wealth);
}

// The hand is over for the client: the action countdown stops.
void EndHandForClient(Client& c) {
    DispatchState& d = c.dispatch;
    d.ContinuePromptArmed = 0;
    EnableButton(c, kStartButton, true);
    StopGame(c);
    AwaitTableReset(c);
    // Both countdowns count ActionCountdown: the action countdown must not go on into the break.
    DisableSlot(c, SlotActionCountdown);
    HideCountdownClock(c);
}

// The player's ready countdown for the next hand.
void StartReadyCountdown(Client& c, const Packet& msg) {
    RestartSlot(c, SlotReadyCountdown);
    int16_t seconds = msg[kLeftShortCountdownAt] == 1 ? kShortCountdown : kLongCountdown;
    if (IsOn(c.win.BossKeyUsed)) seconds = 1;
    SetCountdown(c, seconds);
    ShowCountdownClock(c);
}

}  // namespace

void HandlePlayerLeft(Client& c, const Packet& msg) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    ClearMeatBunChoice(c);
    HideSeatChangeShow(c);

    const std::optional<std::string> account = LeftAccount(msg);
    if (account && *account == c.table.custom[0].name)
        EndProgram(c, "the own account left", ExitStatus::Normal);
    if (account) {
        for (int side = 1; side <= 3; ++side) {
            const std::string& name = c.table.custom[side].name;
            if (!name.empty() && name == *account) EmptyLeftSide(c, side);
        }
    }
    c.props->PlayerLeft(c.dispatch.FirstHandStarted != 0);
    ClearSeatBits(c);
    if (account) c.video->PlayerLeft(*account);
    const bool handOver = IsOn(d.ContinuePromptArmed);
    if (handOver) EndHandForClient(c);
    d.ContinuePromptArmed = On;
    if (!m.TimerKeepAlive.Enabled()) m.TimerKeepAlive.SetEnabled(true);
    // A watched table ends with the player who left; a player waits for the next hand.
    if (Spectating(c)) EndWatchedTable(c);
    if (handOver) StartReadyCountdown(c, msg);
}
