// The table reset and the wall it lays, at both screen scales, and the hand and seat resets.
#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "chat/talk_form.h"
#include "connection/roster_state.h"
#include "hand_driver.h"
#include "props/state.h"
#include "settlement/state.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/resources.h"
#include "window/state.h"

namespace tabletest {
namespace {

// Each scale in kScales builds its own Hand, and the tests read the wall straight after
// construction, so constructing a Hand must already leave the table reset.
class WallLayout : public ::testing::TestWithParam<Scale> {
  protected:
    WallLayout() : h(GetParam().width, GetParam().height) {}
    Hand h;
};

TEST_P(WallLayout, EveryTileStandsHiddenInItsStackWithItsSidesWallSize) {
    const float s = GetParam().s;
    // Images are numbered 36 to a side and two to a stack, the even one on top: stack 2 of side 1
    // is images 40 (upper) and 41 (lower).
    const auto tiles = h.scene();
    // Wall sizes by side: 36 x 50, 48 x 35, 30 x 36, 48 x 35, rounded halves to even.
    const float w[4] = {std::nearbyint(36 * s), std::nearbyint(48 * s), std::nearbyint(30 * s),
                        std::nearbyint(48 * s)};
    const float hgt[4] = {std::nearbyint(50 * s), std::nearbyint(35 * s), std::nearbyint(36 * s),
                          std::nearbyint(35 * s)};
    // The lower tile's offset is scaled but not rounded, unlike the tile sizes: 22 at scale
    // 0.78125 stays 17.1875.
    const float drop[4] = {22, 20, 16, 20};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(h.table().TileWidth[side], w[side]);
        EXPECT_EQ(h.table().TileHeight[side], hgt[side]);
        for (int k = 0; k < 18; ++k) {
            const test::SceneItem& upper = tiles[36 * side + 2 * k];
            const test::SceneItem& lower = tiles[36 * side + 2 * k + 1];
            float left = 0, top = 0;
            switch (side) {
                case 0:
                    // The own wall runs from right to left. The step is the rounded tile width, so
                    // neighbouring stacks meet without a gap at either scale.
                    left = 809 * s + 0.4f * w[0] - k * w[0];
                    top = 476 * s;
                    break;
                case 1:
                    // The left wall climbs the screen while leaning right: stack 17 stands at 164
                    // + 68 = 232 and 476 - 255 = 221 at full scale.
                    left = (164 + 4 * k) * s;
                    top = (476 - 15 * k) * s;
                    break;
                case 2:
                    left = 236 * s + k * w[2];
                    top = 192 * s;
                    break;
                default:
                    // The right wall runs down the screen and leans the same way, so its stack 17
                    // stands at 816, 447 at full scale.
                    left = (748 + 4 * k) * s;
                    top = (192 + 15 * k) * s;
                    break;
            }
            EXPECT_NEAR(upper.left, left, 1e-3) << upper;
            EXPECT_NEAR(upper.top, top, 1e-3) << upper;
            EXPECT_EQ(lower.left, upper.left) << lower;
            EXPECT_NEAR(lower.top, upper.top + drop[side] * s, 1e-3) << lower;
            for (const auto* t : {&upper, &lower}) {
                EXPECT_EQ(t->width, w[side]) << *t;
                EXPECT_EQ(t->height, hgt[side]) << *t;
                // The reset lays the wall without showing it; a tile appears once it is given a
                // picture.
                EXPECT_FALSE(t->visible) << *t;
            }
        }
    }
}

TEST_P(WallLayout, SeatsGetTheirHandAndPoolOrigins) {
    struct Origins {
        int16_t hx, hy, px, py;
    };
    const Origins full[4] = {
        {19, 564, 358, 438}, {163, 192, 287, 238}, {842, 122, 635, 238}, {942, 560, 758, 438}};
    // These are the full-size origins times 0.78125, rounded to whole pixels: 564 gives 440.625,
    // stored as 441, and 560 gives 437.5, stored as 438.
    const Origins small[4] = {
        {15, 441, 280, 342}, {127, 150, 224, 186}, {658, 95, 496, 186}, {736, 438, 592, 342}};
    const Origins* want = GetParam().s == 1.0f ? full : small;
    for (int side = 0; side < 4; ++side) {
        const SeatRecord& seat = h.seat(side);
        EXPECT_EQ(seat.HandX, want[side].hx) << side;
        EXPECT_EQ(seat.HandY, want[side].hy) << side;
        EXPECT_EQ(seat.NextDiscardX, want[side].px) << side;
        EXPECT_EQ(seat.NextDiscardY, want[side].py) << side;
        // The next discard and the start of the discard row must coincide after a reset, since no
        // tile lies in the pool yet.
        EXPECT_EQ(seat.DiscardRowX, want[side].px) << side;
        EXPECT_EQ(seat.DiscardRowY, want[side].py) << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, WallLayout, ::testing::ValuesIn(kScales), ScaleName);

// Literal positions check the wall without the formulas of the test above, so a mistake shared by
// formula and code would still show.
TEST(WallLayout, OwnWallOfTheSmallScaleStartsWhereItsFirstTileSays) {
    Hand h(800, 600);
    // 809 * 0.78125 is 632.03125, and 0.4 of the rounded width 28 adds 11.2. The unrounded width
    // 28.125 would give 643.28125 instead.
    EXPECT_FLOAT_EQ(h.tile(0).Left(), 643.23125f);
    EXPECT_FLOAT_EQ(h.tile(0).Top(), 371.875f);
    EXPECT_FLOAT_EQ(h.tile(1).Top(), 389.0625f);
    Hand big;
    EXPECT_FLOAT_EQ(big.tile(0).Left(), 823.4f);
    // Image 34 is the upper tile of the own wall's last stack: 823.4 - 17 * 36 = 211.4. The
    // tolerance absorbs float error from the steps.
    EXPECT_NEAR(big.tile(34).Left(), 211.4f, 1e-3);
    // Images 70, 106 and 142 are the upper tiles of stack 17 on sides 1, 2 and 3, which checks the
    // far end of each wall.
    EXPECT_FLOAT_EQ(big.tile(70).Left(), 232);
    EXPECT_FLOAT_EQ(big.tile(70).Top(), 221);
    EXPECT_FLOAT_EQ(big.tile(106).Left(), 746);
    EXPECT_FLOAT_EQ(big.tile(142).Left(), 816);
    EXPECT_FLOAT_EQ(big.tile(142).Top(), 447);
}

// Stacking place of a tile image among the table's controls.
class Places {
  public:
    explicit Places(const std::vector<test::SceneItem>& tiles) : tiles_(tiles) {}
    // The scene lists tiles by image number, so the image is the index. A greater place means
    // nearer the front.
    int operator()(int image) const { return tiles_[static_cast<size_t>(image)].place; }

  private:
    // Held by value because the test passes the temporary that scene() returns; a reference would
    // dangle after the constructor.
    std::vector<test::SceneItem> tiles_;
};

TEST(WallLayout, WallsLieOverEachOtherAsTheyAreSeen) {
    Hand h;
    const Places at(h.scene());
    // Both tiles of the own wall's stacks 0, 1 and 17, the ends that meet the right and left
    // walls. They must lie over the side walls there, so the later loops treat them apart from the
    // rest of the own wall.
    std::set<int> nearOwn = {0, 1, 2, 3, 34, 35};
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 18; ++k) {
            int upper = 36 * side + 2 * k, lower = upper + 1;
            EXPECT_GT(at(upper), at(lower)) << "stack " << k << " of side " << side;
        }
    // The other own-wall tiles are included here too, so the six end tiles must lie in front of
    // their own neighbours as well as the other three walls.
    for (int image = 0; image < kTileImages; ++image) {
        if (nearOwn.count(image)) continue;
        for (int mine : nearOwn)
            EXPECT_GT(at(mine), at(image)) << "own stack tile " << mine << " over " << image;
    }
    // From back to front, the top wall and the middle of the own wall come first, then the left
    // wall, then the right wall. The six end tiles are skipped because they lie over the left
    // wall.
    for (int left = 36; left < 72; ++left) {
        for (int image = 0; image < 36; ++image)
            if (!nearOwn.count(image)) {
                EXPECT_GT(at(left), at(image)) << left << " over " << image;
            }
        for (int top = 72; top < 108; ++top)
            EXPECT_GT(at(left), at(top)) << left << " over " << top;
        for (int right = 108; right < 144; ++right)
            EXPECT_LT(at(left), at(right)) << right << " over " << left;
    }
    // Along the side walls the stacks nearer the bottom of the screen lie over the farther ones.
    for (int k = 0; k < 17; ++k) {
        // The left wall climbs as k grows, so even the lower tile of stack k must cover the upper
        // tile of stack k + 1. The right wall descends, which turns the comparison round.
        EXPECT_GT(at(36 + 2 * k + 1), at(36 + 2 * (k + 1))) << "left stack " << k;
        EXPECT_LT(at(108 + 2 * k), at(108 + 2 * (k + 1) + 1)) << "right stack " << k;
    }
    // Image 72 gets no stacking of its own: over every lower tile sent to the back, under
    // every image brought to the front.
    for (int k = 1; k < 18; ++k) {
        // Stacks 1 and 17 are left out because their lower tiles, images 3 and 35, belong to the
        // own wall's end stacks and lie over image 72.
        if (k != 1 && k != 17) {
            EXPECT_GT(at(72), at(2 * k + 1)) << k;
        }
        EXPECT_GT(at(72), at(72 + 2 * k + 1)) << k;
        EXPECT_LT(at(72), at(72 + 2 * k)) << k;
    }
    EXPECT_GT(at(72), at(73));
}

// Building the Hand has already reset the table, so this call is the second. A reset that moved
// controls relative to where they stand, or restacked them differently, would show up here.
TEST(TableReset, ASecondResetChangesNothing) {
    Hand h;
    const auto once = test::DumpScene(h.m().Pic1);
    ClearTable(h.c());
    const auto twice = test::DumpScene(h.m().Pic1);
    // Must stop the test on a mismatch, because the loop indexes both dumps by the size of the
    // first.
    ASSERT_EQ(once.size(), twice.size());
    for (size_t i = 0; i < once.size(); ++i) {
        // Comparing name and index place by place also fixes the order in which the dump lists the
        // controls.
        EXPECT_EQ(once[i].name, twice[i].name) << i;
        EXPECT_EQ(once[i].index, twice[i].index) << i;
        EXPECT_EQ(once[i].left, twice[i].left) << twice[i];
        EXPECT_EQ(once[i].top, twice[i].top) << twice[i];
        EXPECT_EQ(once[i].visible, twice[i].visible) << twice[i];
    }
}

TEST(TableReset, HidesWhatAHandLeavesOnTheTableAndShowsTheBankInFront) {
    Hand h(800, 600);
    MainForm& m = h.m();
    Client& c = h.c();
    std::vector<plat::Control*> marks = {&m.Time_Img,  &m.Number,  &m.ZhiNan, &m.Host,
                                         &m.Zhuang,    &m.Words,   &m.Img_bg, &m.bombPlayer,
                                         &m.imgBeishu, &m.lblDifen};
    for (int i = 0; i < 5; ++i) {
        marks.push_back(&m.Operation[i]);
        marks.push_back(&m.Gang[i]);
    }
    for (int i = 0; i < 3; ++i) {
        marks.push_back(&m.Speak[i]);
        marks.push_back(&m.tsSpeak[i]);
        marks.push_back(&m.lbfont[i]);
    }
    for (int i = 0; i < 4; ++i)
        marks.push_back(&m.imgTing[i]);
    marks.push_back(&m.imgsezi[0]);
    marks.push_back(&m.imgsezi[1]);
    // Everything is shown first, so a mark found hidden afterwards was hidden by the reset and not
    // by its initial state.
    for (plat::Control* mark : marks)
        mark->SetVisible(true);
    m.lblDifen.SetCaption("4");
    // A win animation in the middle of its run.
    ASSERT_TRUE(m.bombPlayer.LoadAnimatedGIF_Array(*FindResource("GIF", 584)));
    m.bombPlayer.SetLoops(1);
    h.t.AdvanceSeconds(0.5);
    // Makes sure the half second has not ended the single loop; otherwise the reset would have no
    // running animation to stop.
    ASSERT_EQ(m.bombPlayer.Action(), 1);
    m.Bank.SetVisible(false);
    // Sends the bank to the back while it is hidden, so the reset has to both show it and raise
    // it.
    m.Bank.ZOrder(1);
    // Flags use -1 for true and 0 for false. Each field gets a nonzero value here so that the zero
    // checks at the end mean something.
    c.table.JustPenged = -1;
    c.table.JustPengedTile = 0x25;
    c.table.HuCount = 2;
    c.table.MultiWinCount = 2;
    c.turn.OwnTing = -1;
    c.settle.ScoreAfterAnimation = -1;
    PropsOf(c).PropExitAfterSettlement = -1;
    PropsOf(c).PropSettlementPhase = -1;
    PropsOf(c).PropDisplayCleared = -1;

    ClearTable(c);

    for (plat::Control* mark : marks)
        EXPECT_FALSE(mark->Visible()) << mark->Name() << "(" << mark->Index() << ")";
    EXPECT_EQ(m.lblDifen.Caption(), "1");
    EXPECT_TRUE(m.bombPlayer.AnimatedGIF().Empty());
    EXPECT_EQ(m.bombPlayer.Action(), 0);
    EXPECT_EQ(m.bombPlayer.FrameCount(), 0);
    // The control measures whole pixels and fits the animation it still holds into the new
    // box before it lets it go; the disc behind it takes its size.
    EXPECT_FLOAT_EQ(m.bombPlayer.Width(), std::round(225 * 0.78125f));
    EXPECT_LE(m.bombPlayer.Height(), 225 * 0.78125f);
    EXPECT_FLOAT_EQ(m.Img_bg.Width(), m.bombPlayer.Width());
    EXPECT_FLOAT_EQ(m.Img_bg.Height(), m.bombPlayer.Height());
    EXPECT_TRUE(m.Bank.Visible());
    // The last child is the one drawn in front.
    EXPECT_EQ(m.Pic1.Children().back(), &m.Bank);
    // The reset loads the talk form but must not show it.
    EXPECT_TRUE(c.Talk.Loaded());
    EXPECT_FALSE(c.Talk.Visible());
    for (int16_t flag :
         {c.table.JustPenged, c.table.JustPengedTile, c.table.HuCount, c.table.MultiWinCount,
          c.turn.OwnTing, c.settle.ScoreAfterAnimation, PropsOf(c).PropExitAfterSettlement,
          PropsOf(c).PropSettlementPhase, PropsOf(c).PropDisplayCleared})
        EXPECT_EQ(flag, 0);
}

TEST(TableReset, TheHangingSignFollowsTheBunChoiceAndTheWealthMarkStaysWhileDoubled) {
    // Either nonzero bun value shows the sign, both -1 and 1. The wealth mark is cleared at
    // multiplier 0 and left untouched at 3.
    struct Case {
        int16_t bun;
        int32_t wealth;
        bool signShown, wealthCleared;
    } cases[] = {
        {0, 0, false, true}, {-1, 0, true, true}, {1, 0, true, true}, {0, 3, false, false}};
    for (const Case& k : cases) {
        Hand h;
        MainForm& m = h.m();
        // Starts the sign in the opposite state to the expected one, so a reset that ignored it
        // would fail in each case.
        m.WoQiu.SetVisible(!k.signShown);
        m.lbwealth.SetCaption("8");
        m.lbwealth.SetVisible(true);
        m.Imgwealth.SetVisible(true);
        test::SetMeatBunChoice(h.c(), k.bun);
        test::SetWealthMultiplier(h.c(), k.wealth);
        ClearTable(h.c());
        EXPECT_EQ(m.WoQiu.Visible(), k.signShown) << k.bun;
        EXPECT_EQ(m.lbwealth.Caption(), k.wealthCleared ? "1" : "8") << k.wealth;
        EXPECT_EQ(m.lbwealth.Visible(), !k.wealthCleared) << k.wealth;
        EXPECT_EQ(m.Imgwealth.Visible(), !k.wealthCleared) << k.wealth;
    }
}

// A seat record and the lists as a hand leaves them.
void PlayOut(Hand& h) {
    TableState& t = h.table();
    for (int side = 0; side < 4; ++side) {
        SeatRecord& seat = h.seat(side);
        // Codes cycle through 0x21 to 0x29, and the image number depends on side and slot, so the
        // reset tests can tell which of the three slot fields were kept.
        for (int k = 0; k < kSeatSlots; ++k)
            seat.Slot[k] = TileSlot{SlotPeng, static_cast<int16_t>(0x21 + k % 9),
                                    static_cast<int16_t>(side * 21 + k)};
        seat.HandAmount = 500;
        seat.DealerFlag = -1;
        // The seat values differ from what a reset leaves: the first concealed slot goes back to 4
        // and the meld cursor to 3 or 4.
        seat.FirstConcealed = 10;
        seat.ConcealedCount = 5;
        seat.FlowerAreaCount = 2;
        seat.ShownTileCount = 1;
        seat.MeldCursor = 9;
        t.FlaggedTilesUsed[side] = 2;
        t.FlowerCount[side] = 3;
        t.FlowerImageTable[side][5] = 77;
        t.RosterNames[side] = "p";
        h.c().settle.SettlementTable[side][ConcealedGangs] = 2;
        h.c().settle.HandScore[side] = 12.5;
    }
    // Setting a picture also shows the tile, so all images are visible with a face before the
    // reset.
    for (int i = 0; i < kTileImages; ++i)
        SetTilePicture(h.c(), i, 8);
    t.RevealedTiles[2][3] = 0x33;
    t.Side3PileImages[4] = 9;
    t.Side3PileCount = 5;
    t.PengList.Count = 2;
    t.PengList.Entry[1] = {0x25, 3};
    t.GangList.Count = 1;
    t.GangList.Entry[0].Kind[2] = 3;
    t.GangList.Entry[0].Tile = 0x46;
    t.PendingDiscardImage = 40;
    t.LastDrawSide = 2;
    t.DrawFromFront = 0;
    t.ClaimOffered = -1;
    t.WinnerSide = 1;
    h.c().table.BlinkImage = 40;
    h.c().hand.SpecialTile = 0x35;
    h.c().roster.SeatPacketCount = 4;
    h.c().hand.GameRunning = -1;
    for (auto& player : h.c().roster.PlayerInfo)
        player.VoiceSet = "00";
    h.c().win.SoundFolder = "elsewhere/";
    for (int i = 0; i < 5; ++i) {
        h.m().Operation[i].SetEnabled(true);
        h.m().Operation[i].SetVisible(true);
    }
    h.m().WQ_Image.SetVisible(true);
    h.m().Zhuang.SetCaption("东");
}

// The hand reset and the seat reset divide the state between them. This test checks the hand's
// part and that the slot states, image numbers, dealer flag and special tile survive it.
TEST(HandReset, EmptiesTheTilesAndClaimListsButKeepsTheSlotsPlaces) {
    Hand h;
    PlayOut(h);
    ResetHand(h.c());
    TableState& t = h.table();
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < kSeatSlots; ++k) {
            const TileSlot& slot = h.seat(side).Slot[k];
            EXPECT_EQ(slot.Code, 0);
            EXPECT_EQ(slot.SlotState, SlotPeng) << "kept until the seat reset";
            EXPECT_EQ(slot.ImageIndex, side * 21 + k);
        }
    for (const test::SceneItem& tile : h.scene()) {
        EXPECT_FALSE(tile.visible) << tile;
        EXPECT_TRUE(tile.picture.empty()) << tile;
    }
    EXPECT_EQ(t.PendingDiscardImage, -1);
    EXPECT_EQ(h.c().table.BlinkImage, -1);
    // 4 is one past the last side, so it stands for no side.
    EXPECT_EQ(t.LastDrawSide, 4);
    EXPECT_EQ(t.PengList.Count, 0);
    // The entries themselves must be cleared, not just the counts, or the next hand could find old
    // tiles behind a count of 0.
    EXPECT_EQ(t.PengList.Entry[1].Tile, 0);
    EXPECT_EQ(t.GangList.Count, 0);
    EXPECT_EQ(t.GangList.Entry[0].Kind[2], 0);
    EXPECT_EQ(t.FlowerCount[1], 0);
    EXPECT_EQ(t.RosterNames[3], "");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(h.m().Operation[i].Enabled());
        EXPECT_FALSE(h.m().Operation[i].Visible());
    }
    for (const auto& player : h.c().roster.PlayerInfo)
        EXPECT_EQ(player.VoiceSet, "27");
    EXPECT_EQ(h.c().win.SoundFolder, h.c().app.ProgramPath() + "/../common/dailan/");
    EXPECT_FALSE(h.m().WQ_Image.Visible());
    EXPECT_EQ(h.m().Zhuang.Caption(), "");
    EXPECT_EQ(h.seat(2).DealerFlag, -1) << "the seat reset's part";
    EXPECT_EQ(h.c().hand.SpecialTile, 0x35) << "the seat reset's part";
}

TEST(HandReset, ReadyMarksArePlacedForTheScaleAndHidden) {
    struct Case {
        int width, height;
        float at[4][2];
    } cases[] = {
        {1280, 1024, {{440, 550}, {95, 300}, {460, 175}, {770, 300}}},
        {800,
         600,
         {{343.75f, 429.6875f},
          {54.6875f, 234.375f},
          {359.375f, 136.71875f},
          {601.5625f, 234.375f}}},
    };
    for (const Case& k : cases) {
        Hand h(k.width, k.height);
        for (int side = 0; side < 4; ++side) {
            // Shown and moved away first, so both the position and the hiding must come from the
            // reset.
            h.m().imgTing[side].SetVisible(true);
            h.m().imgTing[side].Move(1, 1);
        }
        ResetHand(h.c());
        for (int side = 0; side < 4; ++side) {
            EXPECT_FLOAT_EQ(h.m().imgTing[side].Left(), k.at[side][0]) << k.width << " " << side;
            EXPECT_FLOAT_EQ(h.m().imgTing[side].Top(), k.at[side][1]) << k.width << " " << side;
            EXPECT_FALSE(h.m().imgTing[side].Visible());
        }
    }
}

// Counterpart of the first hand reset test, where the caption is emptied for a player; while
// spectating it must stay.
TEST(HandReset, AWatcherKeepsTheDealersWind) {
    Hand h;
    test::SetSpectating(h.c());
    h.m().Zhuang.SetCaption("南");
    ResetHand(h.c());
    EXPECT_EQ(h.m().Zhuang.Caption(), "南");
}

// The mirror of the hand reset: slot states and image numbers go, while tile codes, voice sets and
// the pending discard stay. A full clean-up therefore needs both calls.
TEST(SeatReset, EmptiesTheSeatsButKeepsTheTileCodes) {
    Hand h;
    PlayOut(h);
    ResetSeats(h.c());
    TableState& t = h.table();
    for (int side = 0; side < 4; ++side) {
        const SeatRecord& seat = h.seat(side);
        for (int k = 0; k < kSeatSlots; ++k) {
            EXPECT_EQ(seat.Slot[k].SlotState, SlotEmpty);
            EXPECT_EQ(seat.Slot[k].ImageIndex, -1);
            EXPECT_EQ(seat.Slot[k].Code, 0x21 + k % 9) << "kept until the hand reset";
        }
        EXPECT_EQ(seat.HandAmount, 0);
        EXPECT_EQ(seat.DealerFlag, 0);
        EXPECT_EQ(seat.FirstConcealed, 4);
        EXPECT_EQ(seat.ConcealedCount, 0);
        EXPECT_EQ(seat.FlowerAreaCount, 0);
        EXPECT_EQ(seat.ShownTileCount, 0);
        // The own seat's cursor starts one lower than the others', at 3 instead of 4.
        EXPECT_EQ(seat.MeldCursor, side == 0 ? 3 : 4);
        EXPECT_EQ(t.FlaggedTilesUsed[side], 0);
        EXPECT_EQ(t.FlowerImageTable[side][5], 0);
        EXPECT_EQ(t.RosterNames[side], "");
        EXPECT_EQ(h.c().settle.SettlementTable[side][ConcealedGangs], 0);
        EXPECT_EQ(h.c().settle.HandScore[side], 0);
    }
    EXPECT_EQ(t.RevealedTiles[2][3], 0);
    EXPECT_EQ(t.Side3PileImages[4], 0);
    EXPECT_EQ(t.Side3PileCount, 0);
    EXPECT_EQ(t.DrawFromFront, -1);
    EXPECT_EQ(t.ClaimOffered, 0);
    // No winner must be -1, because 0 is a valid side.
    EXPECT_EQ(t.WinnerSide, -1);
    EXPECT_EQ(h.c().hand.SpecialTile, -1);
    EXPECT_EQ(h.c().roster.SeatPacketCount, 0);
    EXPECT_EQ(h.c().hand.GameRunning, 0);
    EXPECT_EQ(h.c().roster.PlayerInfo[1].VoiceSet, "00") << "the hand reset's part";
    EXPECT_EQ(t.PendingDiscardImage, 40) << "the hand reset's part";
}

}  // namespace
}  // namespace tabletest
