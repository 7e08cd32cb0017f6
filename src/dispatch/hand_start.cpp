#include "dispatch/hand_start.h"

#include <array>
#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "connection/packet_format.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "dispatch/dispatch_flags.h"
#include "dispatch/state.h"
#include "dispatch/turn.h"
#include "props/prop_host.h"
#include "session/frm_exit.h"
#include "settlement/score_form.h"
#include "settlement/settlement.h"
#include "table/hand_course.h"
#include "table/hand_state.h"
#include "table/new_hand.h"
#include "table/seats.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "table/wall_layout.h"
#include "video/peer_video.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// Byte 18 of command 4: non-zero when the hand doubles by the second throw's dice.
constexpr int kDiceDoublingAt = 18;

// The small dice of the doubling marks; a face outside 1-6 has no picture.
void ShowSmallDie(Client& c, int index, int16_t face) {
    plat::Image& die = c.main.imgsezi[index];
    if (face >= 1 && face <= 6) {
        LoadGifResource(c, c.win.SmallDicePictureIds[face - 1], "GIF", die);
    }
    die.SetVisible(true);
}

void ShowDoubling(Client& c, const std::array<int16_t, 4>& dice) {
    MainForm& m = c.main;
    if (c.hand.DiceMultiplier != 0) {
        for (int i = 0; i < 3; ++i)
            m.lbfont[i].SetVisible(false);
        m.lblDifen.SetCaption(std::to_string(dice[2] + dice[3]));
        m.lblDifen.SetVisible(true);
        m.imgBeishu.SetVisible(true);
        ShowSmallDie(c, 0, dice[2]);
        ShowSmallDie(c, 1, dice[3]);
    } else {
        m.lblDifen.SetVisible(false);
        m.imgBeishu.SetVisible(false);
        m.imgsezi[0].SetVisible(false);
        m.imgsezi[1].SetVisible(false);
        for (int i = 0; i < 3; ++i) {
            m.lbfont[i].SetVisible(false);
            m.lbfont[i].ZOrder(0);
        }
    }
    const bool wealth = c.roster.WealthMultiplier != 0;
    m.Imgwealth.SetVisible(wealth);
    m.lbwealth.SetVisible(wealth);
}

// The last hand's board and the break's prompts give way to the hand, as the start button
// makes them.
void ClearTheBreak(Client& c) {
    c.Score.Hide();
    for (int line = 0; line < 2; ++line) {
        plat::ListBox& list = c.main.Sysmsg[line];
        for (int i = list.ListCount() - 1; i >= 0; --i) {
            const std::string& item = list.List(i);
            if (item == kContinuePromptLine || item == kStartsSoonLine) list.RemoveItem(i);
        }
    }
}

}  // namespace

void HandleHandStart(Client& c, const MessageRecord& rec, const Packet& msg) {
    DispatchState& d = c.dispatch;
    MainForm& m = c.main;

    c.video->HandStart(Spectating(c));
    c.props->HandStart();
    d.FirstHandStarted = 1;
    d.SeatChangeArmed = 0;
    if (c.frmExit.Loaded() && c.frmExit.Visible()) c.frmExit.Unload();
    ClearTheBreak(c);
    d.TableClosed = 0;
    if (Spectating(c)) ResetForComingHand(c);
    // A hand on seats that still hold an earlier hand (a new table after a fresh log-in, or a
    // hand missed while the connection was away) starts from an empty table. The dealer's wind
    // was named before the hand and stays.
    if (!c.table.TablePrepared) {
        const std::string dealerWind = m.Zhuang.Caption();
        PrepareTable(c);
        m.Zhuang.SetCaption(dealerWind);
    }
    UsePreparedTable(c);
    RestartSlot(c, SlotBlink);
    StartHand(c);
    // A restore cut short by a lost connection holds the bar no longer: the table is live.
    ReleaseBarAfterRestore(c, StartButtonLooksNew(c));
    for (int i = 0; i < 4; ++i)
        if (m.OK.Exists(i)) m.OK[i].SetVisible(false);
    ClearTable(c);
    AnimateWall(c);

    std::array<int16_t, 4> dice{rec.value[0], rec.value[1], rec.value[2], rec.value[3]};
    for (int side = 0; side < 4; ++side) {
        if (c.table.custom[side].SeatBit != rec.seat) continue;
        MarkDealer(c, side);
        RollDice(c, static_cast<int16_t>(side), dice);
        BreakWall(c, side, dice);
        break;
    }
    SetHandDoubling(c, msg[kDiceDoublingAt],
                    c.roster.WealthMultiplier != 0 ? m.lbwealth.Caption() : "0");
    ShowDoubling(c, dice);
    m.ZhiNan.SetVisible(true);
    m.Host.SetVisible(true);
    m.Zhuang.SetVisible(true);
    m.Zhuang.ZOrder(0);
    IdleClaimButtons(c, true);
    c.props->HandStarted();
}
