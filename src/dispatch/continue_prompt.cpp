#include "dispatch/continue_prompt.h"

#include <string>

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/login.h"
#include "connection/packet_format.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "dispatch/empty_seat.h"
#include "dispatch/player_quit.h"
#include "dispatch/state.h"
#include "table/hand_course.h"
#include "table/seats.h"
#include "table/state.h"
#include "video/peer_video.h"
#include "window/browsers.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

constexpr int16_t kContinueAsk = 0;
constexpr int16_t kContinueQuit = 1;
constexpr int16_t kContinueDealer = 2;
// The dealer's wind by the index of the dealer's seat bit.
constexpr const char* kDealerWinds[] = {"南", "西", "北", "东"};

void PlacePromptControls(Client& c) {
    MainForm& m = c.main;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    // The clock goes below the wealth picture; the countdown that shows it starts elsewhere.
    m.Time_Img.SetLeft(m.Imgwealth.Left());
    m.Time_Img.SetTop(m.Imgwealth.Top() + 200 * sy);
    m.Number.SetLeft(m.Time_Img.Left() + 48 * sx);
    m.Number.SetTop(m.Time_Img.Top() + 5 * sy);
    m.ImgShuffle.SetLeft(136 * sx);
    m.ImgShuffle.SetTop(520 * sy);
    m.LblShuffle.SetLeft(m.ImgShuffle.Left());
    m.LblShuffle.SetTop(m.ImgShuffle.Top() + 6 * sy);
    AwaitSeatChange(c);
    m.WebBrowser2.SetLeft(m.ImgShuffle.Left());
    m.WebBrowser2.SetTop(m.ImgShuffle.Top() + m.ImgShuffle.Height());
    m.WebBrowser2.SetHeight(2 * m.ImgShuffle.Height());
    m.WebBrowser2.SetWidth(m.ImgShuffle.Width());
}

// The continue question. Only the first one after a dealer was named lays the prompt out (not on
// a watched table); every one that does not start the seat change now updates the wealth label.
void ContinueAsk(Client& c, const MessageRecord& rec, const Packet& msg, bool watching) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    const bool changeStartsNow = rec.value[2] == 1;
    if (IsOn(d.ContinuePromptArmed)) {
        d.ContinuePromptArmed = 0;
        StopGame(c);
        if (!watching) {
            if (msg[kContinueSeatChangeAt] == 1) d.SeatChangeArmed = On;
            PlacePromptControls(c);
            if (changeStartsNow) ShowSeatChange(c);
        }
    }
    if (changeStartsNow) return;
    if (c.roster.WealthMultiplier == 0) {
        m.Imgwealth.SetVisible(false);
        m.lbwealth.SetVisible(false);
        return;
    }
    // A factor of 2^31 or more is no factor: the table keeps the one it has.
    if (msg[kContinueWealthAt + 3] < 128)
        SetWealthMultiplier(c, ReadLittleLong(msg, kContinueWealthAt));
    m.lbwealth.SetCaption(std::to_string(c.roster.WealthMultiplier));
    PlaceBreakWealthLabel(c, c.roster.WealthMultiplier);
    m.Imgwealth.SetVisible(true);
    m.lbwealth.SetVisible(true);
}

// The dealer of the next hand.
void ContinueDealer(Client& c, const MessageRecord& rec, const Packet& msg) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    const uint8_t dealer = rec.seat & 15;
    m.Zhuang.SetCaption(kDealerWinds[BitIndex(dealer)]);
    MarkDealerSeat(c, dealer);
    if (m.GetWindowState() != plat::WindowState::Normal && !IsOn(c.win.BossKeyUsed)) {
        m.SetWindowState(plat::WindowState::Normal);
        MinimizeLobbyWindow(c);
        m.ZOrder(0);  // the table window takes the focus
    }
    for (int side = 1; side <= 3; ++side)
        SetPreviousName(c, side, c.table.custom[side].name);
    KeepReconnectId(c, ReadReconnectId(msg));
    // The caption timer keeps turning; the next show starts it again.
    m.ImgShuffle.SetVisible(false);
    m.LblShuffle.SetVisible(false);
    m.WebBrowser2.SetVisible(false);
    d.ContinuePromptArmed = On;
    if (c.roster.ChangedSeatCount > 0) {
        c.video->SeatsChanged(Spectating(c));
        ClearChangedSeats(c);
    }
}

}  // namespace

void HandleContinue(Client& c, const MessageRecord& rec, const Packet& msg) {
    const bool watching = Spectating(c);
    switch (rec.value[3]) {
        case kContinueAsk:
            ContinueAsk(c, rec, msg, watching);
            return;
        case kContinueQuit:
            ContinueQuit(c, rec);
            break;
        case kContinueDealer:
            ContinueDealer(c, rec, msg);
            return;
        default:
            ContinueGoldCheck(c, rec, msg);
            break;
    }
    // A player's quit and the gold check end the watching of a table.
    if (watching) EndWatchedTable(c);
}
