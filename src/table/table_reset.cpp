/*
 * Empties the table between hands in three steps that each clear a different share of the state.
 * ResetHand wipes tile pictures, codes and claim lists, ClearTable hides the controls and lays the
 * wall, and ResetSeats empties the slots and sets TablePrepared. That flag lets PrepareTable skip
 * the work until UsePreparedTable clears it. The assignments here leave seat bits and seat names
 * as they are.
 */
#include "table/table_reset.h"

#include "chat/talk_form.h"
#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "platform/ui/controls.h"
#include "props/prop_host.h"
#include "settlement/clear_settlement.h"
#include "settlement/state.h"
#include "table/countdown.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "table/wall_layout.h"
#include "window/main_form.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// Design positions of the seats by view side: the hand origin and the discard pool origin.
constexpr float kHandOrigin[4][2] = {{19, 564}, {163, 192}, {842, 122}, {942, 560}};
constexpr float kPoolOrigin[4][2] = {{358, 438}, {287, 238}, {635, 238}, {758, 438}};

template <class T>
void HideAll(plat::ControlArray<T>& controls, int last) {
    for (int i = 0; i <= last; ++i)
        controls[i].SetVisible(false);
}

void PlaceSeats(Client& c) {
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    for (int side = 0; side < 4; ++side) {
        SeatRecord& seat = c.table.custom[side];
        seat.HandX = ScaledInt(kHandOrigin[side][0], sx);
        seat.HandY = ScaledInt(kHandOrigin[side][1], sy);
        seat.NextDiscardX = ScaledInt(kPoolOrigin[side][0], sx);
        seat.NextDiscardY = ScaledInt(kPoolOrigin[side][1], sy);
        // An empty pool's next discard goes at its origin, so both start equal; at a scale of 0.5
        // the own pool starts at x 179.
        seat.DiscardRowX = seat.NextDiscardX;
        seat.DiscardRowY = seat.NextDiscardY;
    }
}

}  // namespace

void ClearTable(Client& c) {
    MainForm& m = c.main;
    TableState& t = c.table;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;

    HideAll(m.MJ_Image, kTileImages - 1);
    HideCountdownClock(c);
    HideAll(m.Operation, 4);
    m.ZhiNan.SetVisible(false);
    m.Host.SetVisible(false);
    m.Zhuang.SetVisible(false);
    HideAll(m.Speak, 2);
    m.Words.SetVisible(false);
    HideAll(m.Gang, 4);
    m.WoQiu.SetVisible(c.settle.MeatBunChoice != 0);
    c.Talk.Load();
    c.Talk.Hide();

    // LayWall sizes, moves and layers the tiles without showing them, so the images hidden above
    // stay hidden.
    LayWall(c);
    PlaceSeats(c);

    t.JustPenged = 0;
    t.JustPengedTile = 0;
    c.turn.OwnTing = 0;
    t.HuCount = 0;
    t.MultiWinCount = 0;
    HideAll(m.imgTing, 3);

    // The win animation and the disc behind it are placed anew before they show again.
    m.bombPlayer.SetVisible(false);
    m.bombPlayer.SetWidth(225 * sx);
    m.bombPlayer.SetHeight(225 * sy);
    m.bombPlayer.SetAnimatedGIF(plat::Picture());
    // The disc copies the animation's size, so it has to be sized after it.
    m.Img_bg.SetWidth(m.bombPlayer.Width());
    m.Img_bg.SetHeight(m.bombPlayer.Height());
    m.Img_bg.SetVisible(false);
    DropWaitingResult(c);

    HideAll(m.Speak, 2);
    HideAll(m.tsSpeak, 2);
    m.Words.SetVisible(false);

    m.lblDifen.SetCaption("1");
    m.lblDifen.SetVisible(false);
    HideAll(m.imgsezi, 1);
    m.imgBeishu.SetVisible(false);
    HideAll(m.lbfont, 2);
    // A multiplier other than 0 keeps its caption and picture through the reset.
    if (c.roster.WealthMultiplier == 0) {
        m.lbwealth.SetCaption("1");
        m.lbwealth.SetVisible(false);
        m.Imgwealth.SetVisible(false);
    }

    c.props->TableCleared();
    m.Bank.SetVisible(true);
    m.Bank.ZOrder(0);
}

void ResetHand(Client& c) {
    MainForm& m = c.main;
    TableState& t = c.table;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;

    t.PendingDiscardImage = -1;
    c.table.BlinkImage = -1;
    StoreTileSizes(c, TileSize::Wall);
    for (int i = 0; i < kTileImages; ++i) {
        m.MJ_Image[i].SetVisible(false);
        m.MJ_Image[i].SetPicture(plat::Picture());
    }
    // Only the codes go here; slot states and image indexes stay until ResetSeats, so ResetHand
    // alone leaves slots that still count as filled.
    for (SeatRecord& seat : t.custom)
        for (TileSlot& slot : seat.Slot)
            slot.Code = 0;
    t.FlowerCount.fill(0);
    // 4 lies outside the view sides 0 to 3, so no side counts as having drawn last.
    t.LastDrawSide = 4;
    for (int i = 0; i <= 4; ++i) {
        m.Operation[i].SetEnabled(false);
        m.Operation[i].SetVisible(false);
    }
    t.PengList = PengListRecord{};
    t.GangList = GangListRecord{};
    t.RosterNames.fill("");

    // On a narrow screen this mark moves nearer the left edge: at a scale of 0.8 it stands at 56
    // instead of 76.
    m.imgTing[1].Move((sx < 1 ? 70 : 95) * sx, 300 * sy);
    m.imgTing[2].Move(460 * sx, 175 * sy);
    m.imgTing[3].Move(770 * sx, 300 * sy);
    m.imgTing[0].Move(440 * sx, 550 * sy);
    HideAll(m.imgTing, 3);

    UseDialectVoices(c);
    UpdateSoundFolder(c);
    m.WQ_Image.SetVisible(false);
    if (!Spectating(c)) m.Zhuang.SetCaption("");
}

void ResetSeats(Client& c) {
    TableState& t = c.table;
    for (int side = 0; side < 4; ++side) {
        SeatRecord& seat = t.custom[side];
        seat.HandAmount = 0;
        seat.DealerFlag = 0;
        for (TileSlot& slot : seat.Slot) {
            slot.SlotState = SlotEmpty;
            slot.ImageIndex = -1;
        }
        seat.FirstConcealed = 4;
        seat.ConcealedCount = 0;
        seat.SlotsAhead = 0;
        seat.FlowerAreaCount = 0;
        seat.ShownTileCount = 0;
        // The next meld ends at the cursor, so it takes slots 1 to 3 on the own side and 2 to 4 on
        // the others, which is where AddedTilePlace starts its search.
        seat.MeldCursor = side == 0 ? 3 : 4;
        t.RosterNames[side].clear();
    }
    // The settlement clears its own record of the hand: each side's concealed gangs and score.
    ClearSettlement(c);
    // SortHand tests for a value above 0, so -1 makes it redraw the own row without skipping
    // unchanged slots.
    c.hand.SpecialTile = -1;
    t.DrawFromFront = -1;
    t.ClaimOffered = 0;
    ResetSeries(c);
    for (auto& side : t.RevealedTiles)
        side.fill(0);
    t.Side3PileImages.fill(0);
    t.Side3PileCount = 0;
    for (auto& side : t.FlowerImageTable)
        side.fill(0);
    // The flagged tiles of the gangs count for one hand only.
    t.FlaggedTilesUsed.fill(0);
    t.WinnerSide = -1;
    c.hand.GameRunning = 0;
    // Set in the last of the three resets because the flag vouches for all of them; calling
    // ResetSeats alone would make PrepareTable skip the other two.
    t.TablePrepared = true;
}

// Runs the resets without looking at TablePrepared, unlike PrepareTable, which in turn does not
// set HandResetDone.
void ResetForComingHand(Client& c) {
    ResetHand(c);
    ClearTable(c);
    ResetSeats(c);
    c.hand.HandResetDone = On;
}

void ResetForRestore(Client& c) {
    TableState& t = c.table;
    t.PendingDiscard = 0;
    t.DiscardTaken = 0;
    // Equal ends do not mean an empty wall: a first draw from the front moves the back from 0 to
    // 1, then takes image 0.
    t.WallFront = 0;
    t.WallBack = 0;
}

void UsePreparedTable(Client& c) {
    c.table.TablePrepared = false;
}

void PrepareTable(Client& c) {
    if (c.table.TablePrepared) return;
    ResetHand(c);
    ClearTable(c);
    ResetSeats(c);
}
