#include "dispatch/roster.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/seat_bits.h"
#include "connection/spectating.h"
#include "dispatch/roster_name.h"
#include "dispatch/state.h"
#include "props/prop_host.h"
#include "session/leave.h"
#include "settlement/hero_form.h"
#include "table/new_hand.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// The counter after a series end, so that the same series cannot end twice.
constexpr int16_t kSeriesClosed = 5;

// The own account is looked for among the roster names, from the last seat down; at the first
// match every side gets its seat bit and the name of the player on it. Without a match the seats
// of the previous table stay.
void AssignSeats(Client& c) {
    TableState& t = c.table;
    for (int v = 3; v >= 0; --v) {
        if (t.RosterNames[v] != t.custom[0].name) continue;
        for (int m = 0; m < 4; ++m) {
            auto bit = static_cast<uint8_t>(PowerOfTwo(static_cast<int16_t>((v + 4 - m) % 4)));
            t.custom[m].SeatBit = bit;
            t.custom[m].name = t.RosterNames[BitIndex(bit)];
        }
        return;
    }
}

}  // namespace

void HandleSeatName(Client& c, const MessageRecord& rec, const Packet& msg) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;
    // The first roster after a log-in may seat the player at a new table while the seats still
    // hold a hand of the old one: the table is reset first, and this message's name taken again.
    if (d.FirstHandStarted == 0 && !c.table.TablePrepared) {
        PrepareTable(c);
        AppendRosterName(c, rec, msg);
    }
    d.SeatChangeArmed = 0;
    if (!Spectating(c)) m.TimerKeepAlive.SetEnabled(false);
    ClearRecordBoard(c);
    for (int i = 0; i < 4; ++i)
        m.OK[i].SetVisible(false);
    d.juNum = 0;
    CountUp(d.SeatPacketCount);
    d.RosterSeriesOpen = On;
    DeleteResultHistory(c);
    if (d.SeatPacketCount == kSeriesLength) {
        d.SeatPacketCount = 0;
        ShowContinueLook(c);
        c.win.ButtonDisabled[kStartButton] = On;
        AssignSeats(c);
        c.props->SeatsAssigned();
    }
    d.RosterComplete = On;
}

void EndSeatingSeries(Client& c) {
    DispatchState& d = c.dispatch;
    d.RosterSeriesOpen = 0;
    d.SeatPacketCount = kSeriesClosed;
    DrawSeatWinds(c, BitIndex(c.table.custom[0].SeatBit));
    ShowCompass(c);
    c.win.ButtonDisabled[kLatestResultButton] = 0;
    c.win.ButtonDisabled[kAllResultsButton] = 0;
}
