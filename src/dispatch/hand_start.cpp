#include "dispatch/hand_start.h"

#include <array>
#include <limits>
#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "connection/packet_format.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "dispatch/state.h"
#include "dispatch/turn.h"
#include "props/prop_host.h"
#include "session/frm_exit.h"
#include "settlement/score_form.h"
#include "settlement/settlement.h"
#include "table/hand_state.h"
#include "table/new_hand.h"
#include "table/state.h"
#include "table/table_reset.h"
#include "video/peer_video.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// Byte 18 of command 4: non-zero when the hand doubles by the second throw's dice.
constexpr int kDiceDoublingAt = 18;

// The dealer's wall break: where the first normal draw and the first replacement draw come from.
// Dice outside 1-6 still give a position on the wall.
void BreakWall(Client& c, int dealerSide, const std::array<int16_t, 4>& dice) {
    const int a = dice[0], b = dice[1], cc = dice[2], d = dice[3];
    int wall = (dealerSide + 13 - a - b) % 4;
    if (wall < 0) wall += 4;
    int front = ((wall * 17 + a + b + cc + d) * 2) % kTileImages;
    if (front < 0) front += kTileImages;
    c.table.WallFront = static_cast<int16_t>(front);
    c.table.WallBack = static_cast<int16_t>((front + kTileImages - 2) % kTileImages);
}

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
    c.hand.WealthFactorText = "0";
    const bool wealth = c.roster.WealthMultiplier != 0;
    if (wealth) c.hand.WealthFactorText = m.lbwealth.Caption();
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
    if (Spectating(c)) {
        ResetHand(c);
        ClearTable(c);
        ResetSeats(c);
        c.hand.HandResetDone = On;
    }
    // A hand on seats that still hold an earlier hand (a new table after a fresh log-in, or a
    // hand missed while the connection was away) starts from an empty table. The dealer's wind
    // was named before the hand and stays.
    if (!c.table.TablePrepared) {
        const std::string dealerWind = m.Zhuang.Caption();
        PrepareTable(c);
        m.Zhuang.SetCaption(dealerWind);
    }
    c.table.TablePrepared = false;
    RestartSlot(c, SlotBlink);
    c.hand.GameRunning = On;
    for (int i = 0; i < 4; ++i)
        if (m.OK.Exists(i)) m.OK[i].SetVisible(false);
    c.hand.HandPlaying = On;
    // The hand number stops at its largest value rather than overflowing.
    if (c.hand.juNum < std::numeric_limits<int16_t>::max()) ++c.hand.juNum;
    ClearTable(c);
    AnimateWall(c);

    std::array<int16_t, 4> dice{rec.value[0], rec.value[1], rec.value[2], rec.value[3]};
    for (int side = 0; side < 4; ++side) {
        SeatRecord& seat = c.table.custom[side];
        if (seat.SeatBit != rec.seat) continue;
        seat.DealerFlag = On;
        RollDice(c, static_cast<int16_t>(side), dice);
        BreakWall(c, side, dice);
        break;
    }
    c.hand.DiceMultiplier = msg[kDiceDoublingAt];
    ShowDoubling(c, dice);
    m.ZhiNan.SetVisible(true);
    m.Host.SetVisible(true);
    m.Zhuang.SetVisible(true);
    m.Zhuang.ZOrder(0);
    IdleClaimButtons(c, true);
    c.props->HandStarted();
}
