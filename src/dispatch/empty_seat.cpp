/*
 * Empties what the table shows and remembers of a player who is gone. The panel, the player's
 * records and the wealth are separate steps, so a caller can take just those it needs; the wealth
 * returned by ShowWealthWithoutSeat can go on to PlaceBreakWealthLabel.
 */
#include "dispatch/empty_seat.h"

#include <string>

#include "client/client.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "dispatch/table_wealth.h"
#include "platform/ui/controls.h"
#include "table/seats.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/state.h"

void ClearSeatPanel(Client& c, int side) {
    MainForm& m = c.main;
    m.OK[side].SetVisible(false);
    m.Tou[side].SetPicture(plat::Picture());
    m.Nid[side].SetCaption("");
    m.Cash[side].SetCaption("");
    m.Level[side].SetCaption("");
}

void ForgetSeatPlayer(Client& c, int side) {
    SetSeatName(c, side, "");
    ClearPlayer(c, side);
}

std::optional<int32_t> ShowWealthWithoutSeat(Client& c, int side) {
    MainForm& m = c.main;
    const bool shown = c.roster.WealthMultiplier != 0;
    std::optional<int32_t> wealth;
    if (shown) {
        // The seat must be zeroed before TableWealth is asked, or the sum shown would still
        // include it.
        SetSeatWealth(c, side, 0);
        wealth = TableWealth(c);
        m.lbwealth.SetCaption(std::to_string(*wealth));
    }
    m.Imgwealth.SetVisible(shown);
    m.lbwealth.SetVisible(shown);
    return wealth;
}

void PlaceBreakWealthLabel(Client& c, int32_t shown) {
    plat::Label& l = c.main.lbwealth;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    const bool wide = shown >= 100;
    l.SetFontSize(wide ? 13 : 18);
    float left = wide ? 54 * sx : 56 * sx;
    // On screens scaled below 1 the label shifts right by a fixed amount: at sx 0.8, a value of
    // 128 lands at 54 * 0.8 + 10 = 53.2, and 50 at 56 * 0.8 + 8 = 52.8.
    if (sx < 1.0f) left += wide ? 10 : 8;
    l.SetLeft(left);
    l.SetTop(wide ? 292 * sy : 289 * sy);
}
