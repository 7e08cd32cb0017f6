#include "table/own_hand_input.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "platform/core/errors.h"
#include "table/claim_requests.h"
#include "table/countdown.h"
#include "table/hand_row.h"
#include "table/hand_state.h"
#include "table/sort_hand.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// How far a hovered own tile rises out of the row, at either scale.
constexpr float kLift = 10;
// The last tile slot of the own hand that a hovered tile may stand in.
constexpr int16_t kLastHoverSlot = 20;
// The answer states of the own turn.
constexpr int16_t kHandling = 2;
constexpr int16_t kAnsweredByClient = 3;

bool IsOwnTileImage(const Client& c, int index) {
    return index >= 0 && index < kTileImages && IsOwnHandImage(c, static_cast<int16_t>(index));
}

// Every own concealed tile that stands lifted goes back into the row.
void LowerOwnTiles(Client& c) {
    const SeatRecord& own = c.table.custom[0];
    for (int i = own.FirstConcealed; i < own.FirstConcealed + own.ConcealedCount; ++i) {
        const int16_t image = own.Slot[i].ImageIndex;
        if (image < 0 || image >= kTileImages) continue;
        plat::Image& tile = c.main.MJ_Image[image];
        if (tile.Top() == own.HandY - kLift) tile.SetTop(own.HandY);
    }
}

// The clicked own tile leaves the row for the middle of the table and is sent as the discard
// after the pass, when the answer to the turn is still open.
void DiscardOwnTile(Client& c, int16_t index) {
    TableState& t = c.table;
    MainForm& m = c.main;
    SeatRecord& own = t.custom[0];

    c.turn.TimeoutCount = 0;
    c.turn.ActionState = kHandling;
    t.ClaimOffered = 0;
    StopActionCountdown(c);
    SendPassOnce(c);
    HideClaimButtons(c);
    ResetClaimButtons(c);

    const int16_t slot = FindOwnHandSlot(c, index);
    const int16_t tile = own.Slot[slot].Code;
    StoreTileSize(c, TileSize::Wall, 0);
    SetTilePicture(c, index, TilePicture(0, tile & 0xFF));

    MessageRecord discard;
    discard.cmd = CmdDiscard;
    discard.seat = own.SeatBit;
    discard.value[3] = static_cast<int16_t>((tile & 0xFFF) | 0x4000);
    SendCommand(c, discard);

    t.PendingDiscardImage = index;
    t.DiscarderSide = 0;
    plat::Image& image = m.MJ_Image[index];
    const float tableWidth = m.Pic1.Width() / plat::kTwipsPerPixel;
    const float tableHeight = m.Pic1.Height() / plat::kTwipsPerPixel;
    const TablePlace middle = MiddlePlace(tableWidth, tableHeight, image.Width(), image.Height());
    image.Move(middle.left, middle.top, t.TileWidth[0], t.TileHeight[0]);
    image.ZOrder(1);

    StoreTileSize(c, TileSize::Hand, 0);
    for (int i = slot; i <= own.FirstConcealed + own.ConcealedCount - 2; ++i) {
        own.Slot[i] = own.Slot[i + 1];
        plat::Image& moved = m.MJ_Image[own.Slot[i].ImageIndex];
        const TablePlace at =
            HandRowPlace(0, RowPlace(own, i), HandOriginOf(own), t.TileWidth[0], 0, ScaleOf(c));
        moved.Move(at.left, at.top);
    }
    SortHand(c, 0, static_cast<int16_t>(own.ConcealedCount - 1));
    --own.ConcealedCount;
}

// Puts image a on the place of image b, keeping its size.
void PutOn(Client& c, int a, int b) {
    plat::Image& moved = c.main.MJ_Image[a];
    const plat::Image& under = c.main.MJ_Image[b];
    moved.Move(under.Left(), under.Top());
}

bool OnTopWall(int image) {
    return image / 34 == 2;
}

// Moves the wall images round a peeked tile so that the stacks it leaves stay closed. Rows that
// need the image of the special tile on the wall do nothing while no restore has named one.
void ClosePeekedStack(Client& c, int index, int k) {
    const int back = c.table.WallBack;
    const int shown = c.hand.LastRestoredWallImage;
    const bool haveShown = shown >= 0 && shown < kTileImages;
    const bool oddIndex = index % 2 != 0;
    if (k <= 1 && haveShown) {
        if (back % 2 != 0 && oddIndex) {
            PutOn(c, shown, back);
            if (OnTopWall(back)) c.main.MJ_Image[shown].ZOrder(1);
        } else if (oddIndex && c.hand.WallPeekImages[0] > 0) {
            PutOn(c, shown, back);
            PutOn(c, back, (back + 1) % kTileImages);
            if (OnTopWall(back)) c.main.MJ_Image[back].ZOrder(1);
        } else if (oddIndex) {
            PutOn(c, shown, index);
            if (OnTopWall(index)) c.main.MJ_Image[shown].ZOrder(1);
        } else if (back % 2 == 0 && !oddIndex) {
            PutOn(c, shown, back);
        }
        return;
    }
    if (k >= 2 && oddIndex && c.table.WallFront != index && c.hand.WallPeekImages[k - 1] > 0) {
        PutOn(c, index - 1, index);
        if (OnTopWall(index)) c.main.MJ_Image[index - 1].ZOrder(1);
    }
}

// After a win: a click turns up the fourth tile of another seat's concealed gang, or one of the
// next tiles of the wall, which goes to the peek row.
void TurnUpAfterWin(Client& c, int index) {
    TableState& t = c.table;
    for (int i = 0; i < t.HiddenGangCount && i < 16; ++i) {
        if (t.HiddenGangImages[i] != index) continue;
        plat::SkipIfFails([&] {
            const int code = t.HiddenGangTiles[i] & 0xFF;
            SetTilePicture(c, index, TilePicture(t.HiddenGangSides[i] & 3, code));
        });
        t.HiddenGangImages[i] = -1;
        return;
    }
    int k = 0;
    const int count = c.hand.WallPeekCount < 5 ? c.hand.WallPeekCount : 5;
    while (k < count && c.hand.WallPeekImages[k] != index)
        ++k;
    if (k == count) return;
    plat::SkipIfFails([&] { ClosePeekedStack(c, index, k); });
    plat::SkipIfFails([&] {
        const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
        SetTilePicture(c, index, TilePicture(0, c.hand.WallPeekTiles[k] & 0xFF));
        c.main.MJ_Image[index].Move((400.0f + 45.0f * static_cast<float>(k)) * sx, 340 * sy,
                                    45 * sx, 60 * sy);
    });
    c.hand.WallPeekImages[k] = -1;
}

}  // namespace

bool AtDiscardSize(const Client& c) {
    const int n = c.table.custom[0].ConcealedCount - c.table.FlaggedTilesUsed[0] - 2;
    return n % 3 == 0;
}

void SendPassOnce(Client& c) {
    if (c.turn.ClaimSent != 0) return;
    SendClaim(c, ClaimPass);
    c.turn.ClaimSent = On;
}

void PassTurn(Client& c, bool tingEndsCountdown) {
    HideClaimButtons(c);
    if (!AtDiscardSize(c)) {
        StopActionCountdown(c);
        ResetTickCount(c, SlotActionCountdown);
    } else if (tingEndsCountdown && IsOn(c.turn.OwnTing)) {
        c.turn.ActionCountdown = 0;
    }
    SendPassOnce(c);
}

void HideClaimButtons(Client& c) {
    for (int b = 0; b <= 4; ++b)
        if (c.main.Operation.Exists(b)) c.main.Operation[b].SetVisible(false);
}

void ResetClaimButtons(Client& c) {
    for (int b = 0; b <= 4; ++b) {
        if (!c.main.Operation.Exists(b)) continue;
        plat::Image& button = c.main.Operation[b];
        LoadGifResource(c, c.win.ClaimButtonPictureIds[3 * b], "GIF", button);
        button.SetEnabled(false);
    }
}

void StopActionCountdown(Client& c) {
    c.turn.ActionCountdown = c.turn.CountdownDefault;
    DisableSlot(c, SlotActionCountdown);
    HideCountdownClock(c);
}

void MJ_Image_MouseMove(Client& c, int index) {
    plat::SkipIfFails([&] {
        if (index < 0 || index >= kTileImages) return;
        const SeatRecord& own = c.table.custom[0];
        plat::Image& tile = c.main.MJ_Image[index];
        const bool qualifies = tile.Top() >= own.HandY - kLift && !Spectating(c) &&
                               c.win.ButtonDisabled[kStartButton] != 0 && IsOwnTileImage(c, index);
        if (qualifies) {
            if (tile.MousePointer() != kPointerCustom) tile.SetMousePointer(kPointerCustom);
            if (tile.Top() == own.HandY) {
                LowerOwnTiles(c);
                tile.SetTop(own.HandY - kLift);
            }
        } else if (tile.MousePointer() != kPointerDefault) {
            tile.SetMousePointer(kPointerDefault);
        }
    });
    plat::SkipIfFails([&] { PutKoupaiBack(c); });
}

void LowerRaisedTile(Client& c, float x, float y) {
    if (c.win.ButtonDisabled[kStartButton] == 0 || Spectating(c)) return;
    SeatRecord& own = c.table.custom[0];
    if (own.FirstConcealed + own.ConcealedCount - 1 > kLastHoverSlot) {
        own.ConcealedCount = static_cast<int16_t>(kLastHoverSlot + 1 - own.FirstConcealed);
    }
    const float rest = own.HandY;
    for (int s = own.FirstConcealed; s <= own.FirstConcealed + own.ConcealedCount - 1; ++s) {
        plat::Image& tile = c.main.MJ_Image[own.Slot[s].ImageIndex];
        if (tile.Top() != rest - kLift) continue;
        bool left = x <= tile.Left() || x >= tile.Left() + tile.Width() || y <= tile.Top() ||
                    y >= tile.Top() + tile.Height() + kLift;
        if (left) {
            tile.SetTop(rest);
            return;
        }
    }
}

void MJ_Image_MouseDown(Client& c, int index, int button) {
    if (c.turn.ActionState == kAnsweredByClient || !IsOn(c.net.LoggedIn)) return;
    if (index < 0 || index >= kTileImages) return;
    const bool ownTile = IsOwnTileImage(c, index);
    if (ownTile && IsOn(c.table.ClaimOffered)) {
        // A hand that is not at discard size has no tile to give: the click is refused whole,
        // so that no tile leaves the row without its discard being sent.
        if (AtDiscardSize(c)) DiscardOwnTile(c, static_cast<int16_t>(index));
    } else if (button == plat::kRightButton && !ownTile && c.main.Operation.Exists(4) &&
               c.main.Operation[4].Visible()) {
        PassTurn(c, true);
        ResetClaimButtons(c);
    }
    const int16_t winner = c.table.WinnerSide;
    if (winner >= 0 && winner <= 3) TurnUpAfterWin(c, index);
}
