#include "dispatch/roster.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster.h"
#include "connection/seat_bits.h"
#include "connection/spectating.h"
#include "dispatch/roster_name.h"
#include "dispatch/state.h"
#include "props/prop_host.h"
#include "settlement/record_board.h"
#include "settlement/round_record.h"
#include "table/hand_course.h"
#include "table/new_hand.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/state.h"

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
    ResetHandCount(c);
    const int16_t counted = CountSeriesMessage(c);
    d.RosterSeriesOpen = On;
    DeleteResultHistory(c);
    if (counted == kSeriesLength) {
        ResetSeries(c);
        ShowContinueLook(c);
        EnableButton(c, kStartButton, false);
        AssignSeats(c);
        c.props->SeatsAssigned();
    }
    MarkRosterComplete(c, true);
}

void EndSeatingSeries(Client& c) {
    DispatchState& d = c.dispatch;
    d.RosterSeriesOpen = 0;
    CloseSeries(c);
    DrawSeatWinds(c, BitIndex(c.table.custom[0].SeatBit));
    ShowCompass(c);
    EnableButton(c, kLatestResultButton, true);
    EnableButton(c, kAllResultsButton, true);
}
