// The deal and the draws through a hand start, a whole deal and rounds of discards, at both
// scales, checked through the scene of the table; the pools, the wall ends, the special tile and
// the faults mended on the way.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include "hand_driver.h"
#include "table/tile_model.h"

namespace tabletest {
namespace {

float Round(float v) {
    return std::nearbyint(v);
}

// Design widths of the pool tiles by side.
constexpr float kPoolWidth[4] = {36, 48, 30, 48};

class DealFlow : public ::testing::TestWithParam<Scale> {
  protected:
    DealFlow() : h(GetParam().width, GetParam().height) {}
    float S() const { return GetParam().s; }
    Hand h;
};

TEST_P(DealFlow, TheWallBreakAndTheFourDealtHands) {
    const float s = S();
    h.StartHand(0, {3, 4, 2, 5});
    EXPECT_EQ(h.table().WallFront, 96);
    EXPECT_EQ(h.table().WallBack, 94);
    const auto wall = h.scene();
    for (int image = 0; image < kTileImages; ++image) {
        EXPECT_TRUE(wall[image].visible) << wall[image];
        EXPECT_EQ(wall[image].picture, h.picture(LyingBack(image / 36))) << wall[image];
    }

    h.DealAll(0, kOwnHand);
    const auto tiles = h.scene();
    // Hand sizes: 48 x 78, 35 x 66, 36 x 50, 35 x 66.
    const float w[4] = {Round(48 * s), Round(35 * s), Round(36 * s), Round(35 * s)};
    const float ht[4] = {Round(78 * s), Round(66 * s), Round(50 * s), Round(66 * s)};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(h.table().TileWidth[side], w[side]);
        EXPECT_EQ(h.table().TileHeight[side], ht[side]);
        EXPECT_EQ(h.seat(side).ConcealedCount, side == 0 ? 14 : 13);
    }
    // The images the deal took, by seat and slot: three rounds of sixteen from image 96, then
    // the single draws from image 0 on.
    auto image = [](int side, int slot) {
        int order = side == 0 ? 0 : 4 - side;  // 0, 3, 2, 1
        if (slot < 16) return 96 + 16 * ((slot - 4) / 4) + 4 * order + (slot - 4) % 4;
        return slot == 16 ? order : 4;
    };
    for (int side = 0; side < 4; ++side) {
        const SeatRecord& seat = h.seat(side);
        const float hx = seat.HandX, hy = seat.HandY;
        for (int k = 4; k < 4 + seat.ConcealedCount; ++k) {
            ASSERT_EQ(seat.Slot[k].ImageIndex, image(side, k)) << side << ":" << k;
            EXPECT_EQ(seat.Slot[k].SlotState, SlotConcealed);
            const test::SceneItem& t = tiles[static_cast<size_t>(image(side, k))];
            float left = 0, top = hy;
            switch (side) {
                case 0:
                    left = hx + k * w[0] + (k == 17 ? w[0] / 2 : 0);
                    break;
                case 1:
                    left = hx - 5 * s * k;
                    top = hy + k * w[1] / 2;
                    break;
                case 2:
                    left = hx - k * w[2];
                    break;
                default:
                    left = hx - 5 * s * (k + 1);
                    top = hy - (k + 1) * w[3] / 2;
                    break;
            }
            EXPECT_NEAR(t.left, left, 1e-3) << t;
            EXPECT_NEAR(t.top, top, 1e-3) << t;
            EXPECT_EQ(t.width, w[side]) << t;
            EXPECT_EQ(t.height, ht[side]) << t;
            EXPECT_TRUE(t.visible) << t;
            if (side != 0) {
                EXPECT_EQ(t.picture, h.picture(StandingBack(side))) << t;
            }
        }
    }
    // The own hand is sorted face up at the end of the deal.
    const int16_t sorted[14] = {0x81, 0x82, 0x83, 0x45, 0x45, 0x46, 0x49,
                                0x21, 0x23, 0x27, 0x28, 0x11, 0x14, 0x16};
    for (int k = 4; k < 18; ++k) {
        EXPECT_EQ(h.seat(0).Slot[k].Code, sorted[k - 4]) << k;
        EXPECT_EQ(tiles[static_cast<size_t>(image(0, k))].picture,
                  h.picture(TilePicture(4, sorted[k - 4])))
            << k;
    }
    // Stacking: the own dealt tiles and the left seat's come to the front one after the other,
    // the right seat's go to the back one after the other.
    auto place = [&](int side, int k) { return tiles[static_cast<size_t>(image(side, k))].place; };
    for (int k = 4; k < 15; ++k) {
        EXPECT_LT(place(0, k), place(0, k + 1)) << k;
        EXPECT_LT(place(1, k), place(1, k + 1)) << k;
        EXPECT_GT(place(3, k), place(3, k + 1)) << k;
    }
    EXPECT_LT(place(3, 4), tiles[0].place) << "the right seat's row lies under the wall";
    EXPECT_EQ(h.table().WallFront, 5);
    EXPECT_EQ(h.table().LastDrawSide, 0);
    EXPECT_EQ(h.table().DrawFromFront, -1);
}

TEST_P(DealFlow, RoundsOfDiscardsReachTheirPoolsAtTheNextDraw) {
    const float s = S();
    h.StartHand(3);
    h.DealAll(3, kOwnHand);
    test::SetSpecialTile(h.c(), 0x35);  // announced after the deal: play is under way
    const plat::Millis start = h.now();
    // The dealer on the right discards; the top seat draws and discards, then the left one.
    h.Discard(3, 0x45);
    const int16_t first = h.table().PendingDiscardImage;
    EXPECT_EQ(h.now() - start, test::Seconds(0.05)) << "the blocking pause of an announced discard";
    const test::SceneItem middle = h.scene()[static_cast<size_t>(first)];
    EXPECT_TRUE(middle.visible);
    EXPECT_EQ(middle.picture, h.picture(TilePicture(3, 0x45)));
    // Centred by the hand tile's size it had, given the pool size.
    EXPECT_FLOAT_EQ(middle.left, (1024 * s - Round(35 * s)) / 2);
    EXPECT_FLOAT_EQ(middle.top, (768 * s - Round(66 * s)) / 2);
    EXPECT_EQ(middle.width, Round(48 * s));
    EXPECT_EQ(middle.height, Round(35 * s));
    EXPECT_EQ(middle.place, 0) << "the right seat's discard goes to the back";
    EXPECT_EQ(h.seat(3).ConcealedCount, 13);

    const plat::Millis beforeDraw = h.now();
    h.Draw(2);
    EXPECT_EQ(h.now() - beforeDraw, test::Seconds(0.4))
        << "the blocking pause before the discard is laid";
    const test::SceneItem laid = h.scene()[static_cast<size_t>(first)];
    EXPECT_EQ(laid.left, h.seat(3).DiscardRowX);
    EXPECT_EQ(laid.top, h.seat(3).DiscardRowY);
    EXPECT_EQ(laid.width, Round(48 * s));
    EXPECT_EQ(laid.picture, h.picture(TilePicture(3, 0x45)));
    EXPECT_EQ(h.table().LastPileLeft, h.seat(3).DiscardRowX);
    EXPECT_EQ(h.table().DiscardBlinkCount, 3);
    EXPECT_EQ(h.table().Side3PileCount, 1);
    EXPECT_EQ(h.table().TileWidth[3], Round(35 * s)) << "every side back at its hand size";
    // The top seat's fourteenth tile stands apart.
    const SeatRecord& top = h.seat(2);
    const test::SceneItem drawn = h.scene()[static_cast<size_t>(top.Slot[17].ImageIndex)];
    EXPECT_FLOAT_EQ(drawn.left, top.HandX - 17 * Round(36 * s) - 10 * s);
    EXPECT_EQ(drawn.top, top.HandY);

    h.Discard(2, 0x27);
    const int16_t second = h.table().PendingDiscardImage;
    const int front = static_cast<int>(h.m().Pic1.Children().size()) - 1;
    EXPECT_EQ(h.scene()[static_cast<size_t>(second)].place, front) << "brought to the front";
    h.Draw(1);
    EXPECT_EQ(h.scene()[static_cast<size_t>(second)].left, h.seat(2).DiscardRowX);
    h.Discard(1, 0x11);
    const int16_t third = h.table().PendingDiscardImage;
    h.Draw(0, 0x29);
    EXPECT_EQ(h.scene()[static_cast<size_t>(third)].top, h.seat(1).DiscardRowY);
    EXPECT_EQ(h.seat(0).ConcealedCount, 14);
    // The own fourteenth tile stands half a tile apart.
    const SeatRecord& own = h.seat(0);
    const test::SceneItem mine = h.scene()[static_cast<size_t>(own.Slot[17].ImageIndex)];
    EXPECT_FLOAT_EQ(mine.left, own.HandX + 17 * Round(48 * s) + Round(48 * s) / 2);
    EXPECT_EQ(mine.picture, h.picture(TilePicture(4, 0x29)));

    // The own discard stays in the middle until the right-hand neighbour draws.
    h.OwnDiscard(0x29);
    const int16_t ownDiscard = h.table().PendingDiscardImage;
    const float ownLeft = h.tile(ownDiscard).Left();
    h.Draw(2);
    EXPECT_EQ(h.tile(ownDiscard).Left(), ownLeft) << "the top seat is not the next player";
    h.table().DiscardTaken = 0;
    h.Draw(3);
    EXPECT_EQ(h.tile(ownDiscard).Left(), h.seat(0).DiscardRowX);
    EXPECT_EQ(h.tile(ownDiscard).Top(), h.seat(0).DiscardRowY);
    EXPECT_EQ(h.tile(ownDiscard).Width(), Round(36 * s));
    EXPECT_EQ(h.tile(ownDiscard).Height(), Round(50 * s));
}

// The positions of each side's first, second and ninth discard: along the row, then the new
// row.
TEST_P(DealFlow, EachPoolStartsANewRowAtItsNinthDiscard) {
    struct Places {
        int16_t x2, y2, x9, y9;
    };
    const bool big = S() == 1.0f;
    const Places want[4] = {
        big ? Places{394, 438, 358, 406} : Places{308, 342, 280, 317},
        big ? Places{282, 256, 330, 238} : Places{219, 200, 258, 186},
        big ? Places{605, 238, 635, 260} : Places{473, 186, 496, 203},
        big ? Places{753, 420, 715, 438} : Places{587, 328, 558, 342},
    };
    h.StartHand(2);
    h.DealAll(2, kOwnHand);
    test::SetSpecialTile(h.c(), 0x35);
    const auto pools = h.PlayRounds(2, 9);
    const auto tiles = h.scene();
    for (int side = 0; side < 4; ++side) {
        const SeatRecord& seat = h.seat(side);
        auto at = [&](int n) { return tiles[static_cast<size_t>(pools[side][n])]; };
        EXPECT_EQ(at(0).left, seat.DiscardRowX) << side;
        EXPECT_EQ(at(0).top, seat.DiscardRowY) << side;
        EXPECT_EQ(at(1).left, want[side].x2) << side;
        EXPECT_EQ(at(1).top, want[side].y2) << side;
        EXPECT_EQ(at(8).left, want[side].x9) << side;
        EXPECT_EQ(at(8).top, want[side].y9) << side;
        for (int n = 0; n < 9; ++n) {
            EXPECT_EQ(at(n).picture, h.picture(TilePicture(side, 0x22))) << side << ":" << n;
            EXPECT_EQ(at(n).width, Round(kPoolWidth[side] * S())) << side << ":" << n;
        }
        // Stacking: the own pool goes to the back, the left and top pools to the front.
        if (side == 1 || side == 2) {
            EXPECT_GT(at(8).place, at(7).place) << side;
        }
        if (side == 0) {
            EXPECT_LT(at(8).place, at(7).place);
        }
    }
    // The right seat laid the last discard of the rounds: its place is the latest.
    EXPECT_EQ(h.table().LastPileLeft, want[3].x9);
    EXPECT_EQ(h.table().LastPileTop, want[3].y9);
}

INSTANTIATE_TEST_SUITE_P(Scales, DealFlow, ::testing::ValuesIn(kScales), ScaleName);

TEST(RightPool, EachNewerRowLiesOverTheOneBeforeAndWithinARowTheEarlierTileOnTop) {
    Hand h;
    h.StartHand(3);
    h.DealAll(3, kOwnHand);
    std::vector<int16_t> pool;
    // The right seat discards and draws again: each draw lays the discard before it.
    for (int n = 1; n <= 25; ++n) {
        h.Discard(3, 0x26);
        pool.push_back(h.table().PendingDiscardImage);
        h.Draw(3);
        if (n != 1 && n != 8 && n != 9 && n != 16 && n != 17 && n != 24) continue;
        const auto tiles = h.scene();
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                int pi = tiles[static_cast<size_t>(pool[i])].place;
                int pj = tiles[static_cast<size_t>(pool[j])].place;
                if (i / 8 == j / 8) {
                    EXPECT_GT(pi, pj) << n << " tiles: " << i << " over " << j;
                } else {
                    EXPECT_LT(pi, pj) << n << " tiles: row of " << j << " over " << i;
                }
            }
    }
    // The list holds 24; the 25th tile is laid all the same, at the start of a fourth row.
    EXPECT_EQ(h.table().Side3PileCount, 24);
    EXPECT_FALSE(h.t.tc->Ended());
    EXPECT_EQ(h.tile(pool[24]).Top(), h.seat(3).DiscardRowY);
    EXPECT_EQ(h.tile(pool[24]).Left(), h.seat(3).DiscardRowX - 3 * 43);
}

TEST(Draw, AClaimedDiscardStaysWhereTheClaimLeftItAndADealNeverPauses) {
    Hand h;
    h.StartHand(1);
    h.DealAll(1, kOwnHand);
    test::SetSpecialTile(h.c(), 0x35);
    h.Discard(1, 0x33);
    const int16_t claimed = h.table().PendingDiscardImage;
    const float left = h.tile(claimed).Left();
    h.table().DiscardTaken = -1;
    plat::Millis start = h.now();
    h.Draw(0, 0x12);
    EXPECT_EQ(h.now() - start, 0);
    EXPECT_EQ(h.tile(claimed).Left(), left);
    EXPECT_EQ(h.table().DiscardTaken, 0);

    h.Discard(2, 0x34);
    const int16_t dealtOver = h.table().PendingDiscardImage;
    start = h.now();
    h.Deal(1);
    EXPECT_EQ(h.now() - start, 0);
    EXPECT_EQ(h.tile(dealtOver).Left(), h.seat(2).DiscardRowX) << "laid without a pause";
}

TEST(Draw, ADiscardOfASeatWithNoTileLeavesNothingToLay) {
    Hand h;
    h.StartHand(0);
    h.Discard(2, 0x21);
    EXPECT_EQ(h.table().PendingDiscardImage, -1);
    EXPECT_EQ(h.seat(2).ConcealedCount, 0);
    const auto before = h.scene();
    h.Draw(1);
    const auto after = h.scene();
    int moved = 0;
    for (int i = 0; i < kTileImages; ++i)
        if (after[i].left != before[i].left || after[i].top != before[i].top) ++moved;
    EXPECT_EQ(moved, 1) << "only the drawn tile";
    EXPECT_EQ(h.table().DiscardBlinkCount, 0);
}

TEST(Draw, TheWallEndsNeverNameOneTile) {
    struct Case {
        const char* what;
        int16_t front, back, drawFromFront;
        int draws;
        int16_t taken, frontAfter, backAfter;
    } cases[] = {
        {"front meets back: the back moves on", 50, 50, -1, 1, 50, 51, 51},
        {"front skips to an odd back", 48, 51, -1, 2, 49, 51, 51},
        {"front across 143", 143, 100, -1, 1, 143, 0, 100},
        {"back meets front: the front moves on", 60, 60, 0, 1, 60, 61, 61},
        {"back closes on front", 61, 60, 0, 1, 60, 61, 61},
        {"back reaches the tile before the front", 60, 58, 0, 1, 58, 60, 60},
        {"back across 0", 20, 0, 0, 1, 0, 20, 1},
        {"back from 1 to 142", 20, 1, 0, 1, 1, 20, 142},
        {"back from 143 to 140", 20, 143, 0, 1, 143, 20, 140},
    };
    for (const Case& k : cases) {
        Hand h;
        h.StartHand(0);
        test::SetWallEnds(h.c(), k.front, k.back);
        for (int n = 0; n < k.draws; ++n) {
            h.table().DrawFromFront = k.drawFromFront;
            h.Draw(2);
        }
        const SeatRecord& top = h.seat(2);
        EXPECT_EQ(top.Slot[4 + k.draws - 1].ImageIndex, k.taken) << k.what;
        EXPECT_EQ(h.table().WallFront, k.frontAfter) << k.what;
        EXPECT_EQ(h.table().WallBack, k.backAfter) << k.what;
        EXPECT_EQ(h.table().DrawFromFront, -1) << k.what;
    }
}

TEST(Draw, TilesFromTheBackStandApartOnEverySide) {
    Hand h;
    h.StartHand(0);
    h.DealAll(0, kOwnHand);
    const float sy = 1.0f, sx = 1.0f;
    for (int side = 0; side < 4; ++side) {
        SeatRecord& seat = h.seat(side);
        const int k = seat.FirstConcealed + seat.ConcealedCount;
        const int16_t image = h.table().WallBack;
        h.table().DrawFromFront = 0;
        h.Draw(side, 0x47);
        ASSERT_EQ(seat.Slot[k].ImageIndex, image) << side;
        const float hx = seat.HandX, hy = seat.HandY, w = h.table().TileWidth[side];
        const test::SceneItem t = h.scene()[static_cast<size_t>(image)];
        switch (side) {
            case 0:
                EXPECT_FLOAT_EQ(t.left, hx + k * w + w / 2);
                EXPECT_EQ(t.top, hy);
                EXPECT_EQ(t.picture, h.picture(TilePicture(4, 0x47)));
                break;
            case 1:
                EXPECT_FLOAT_EQ(t.top, hy + k * w / 2 + 10 * sy);
                break;
            case 2:
                EXPECT_FLOAT_EQ(t.left, hx - k * w - 10 * sx);
                break;
            default:
                EXPECT_FLOAT_EQ(t.top, hy - (k + 1) * w / 2 - 10 * sy);
                break;
        }
        if (side != 0) {
            EXPECT_EQ(t.picture, h.picture(StandingBack(side)));
        }
        const int front = static_cast<int>(h.m().Pic1.Children().size()) - 1;
        if (side < 2) {
            EXPECT_EQ(t.place, front) << side << " brought to the front";
        }
        if (side == 3) {
            EXPECT_EQ(t.place, 0) << "sent to the back";
        }
    }
}

TEST(DealEnd, TheOwnHandTurnsOverForASecondOnceItIsComplete) {
    struct Case {
        const char* what;
        bool dealer;
        int16_t flagged, special;
        int tiles;  // concealed tiles after the draw
        bool turns;
    } cases[] = {
        {"non-dealer at 13", false, 0, -1, 13, true},
        {"dealer at 13", true, 0, -1, 13, false},
        {"dealer at 14", true, 0, -1, 14, true},
        {"non-dealer at 14", false, 0, -1, 14, true},
        {"special tile 0", false, 0, 0, 13, false},
        {"special tile known", false, 0, 0x35, 14, false},
        {"a flagged tile counts minus one", false, 1, -1, 14, true},
        {"a flagged tile at 13", false, 1, -1, 13, false},
    };
    for (const Case& k : cases) {
        Hand h;
        h.StartHand(k.dealer ? 0 : 2);
        for (int round = 0; round < 3; ++round)
            h.Deal(0, {0x49, 0x21, 0x11, 0x82});
        h.table().FlaggedTilesUsed[0] = k.flagged;
        test::SetSpecialTile(h.c(), k.special);
        for (int n = 12; n < k.tiles - 1; ++n)
            h.Draw(0, 0x45);
        const plat::Millis start = h.now();
        h.Draw(0, 0x44);
        EXPECT_EQ(h.now() - start, k.turns ? test::Seconds(1) : 0) << k.what;
        const SeatRecord& own = h.seat(0);
        const int16_t last = own.Slot[own.FirstConcealed + own.ConcealedCount - 1].Code;
        EXPECT_EQ(last, k.turns ? 0x11 : 0x44) << k.what << ": sorted or not";
        EXPECT_EQ(h.scene()[static_cast<size_t>(own.Slot[4].ImageIndex)].picture,
                  h.picture(TilePicture(4, own.Slot[4].Code)))
            << k.what;
    }
}

TEST(DealEnd, WithTheSpecialTileKnownTheRowClosesUpAndABackDrawIsSorted) {
    Hand h;
    h.StartHand(2);
    h.DealAll(2, kOwnHand);
    SeatRecord& own = h.seat(0);
    // Leave a gap in the row as a meld would, then draw with the special tile known.
    h.tile(own.Slot[6].ImageIndex).SetLeft(5);
    test::SetSpecialTile(h.c(), 0x35);
    h.table().DrawFromFront = 0;
    h.Draw(0, 0x12);
    const float w = h.table().TileWidth[0];
    for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount - 1; ++j)
        EXPECT_FLOAT_EQ(h.tile(own.Slot[j].ImageIndex).Left(), own.HandX + j * w) << j;
    // The old tiles were sorted again; the new one stands half a tile apart, unsorted.
    EXPECT_EQ(own.Slot[16].Code, 0x16);
    EXPECT_EQ(own.Slot[17].Code, 0x12);
}

TEST(Draw, FullFlaggedGangsShiftTheRows) {
    Hand h;
    h.StartHand(0);
    h.DealAll(0, kOwnHand);
    h.table().FullFlaggedGangs[1] = 1;
    h.table().FullFlaggedGangs[0] = 2;
    SeatRecord& left = h.seat(1);
    int k = left.FirstConcealed + left.ConcealedCount;
    h.Draw(1);
    const float w = h.table().TileWidth[1];
    EXPECT_FLOAT_EQ(h.tile(left.Slot[k].ImageIndex).Left(), left.HandX - 5.0f * k - 3.0f);
    // Its fourteenth tile, set apart.
    EXPECT_FLOAT_EQ(h.tile(left.Slot[k].ImageIndex).Top(), left.HandY + (k - 1) * w / 2 + 10);
    SeatRecord& own = h.seat(0);
    h.OwnDiscard(0x11);
    h.Draw(0, 0x13);
    k = own.FirstConcealed + own.ConcealedCount - 1;
    EXPECT_FLOAT_EQ(h.tile(own.Slot[k].ImageIndex).Left(),
                    own.HandX + (k - 2) * h.table().TileWidth[0] + h.table().TileWidth[0] / 2.0f);
}

TEST(Draw, TheLeftSeatsDrawKeepsTheOwnShownTilesInFrontUpToTheLastPlace) {
    Hand h;
    h.StartHand(0);
    h.DealAll(0, kOwnHand);
    h.seat(0).ShownTileCount = 9;  // more than the four places from entry 4
    for (int e = 0; e < 8; ++e)
        h.table().FlowerImageTable[0][e] = static_cast<int16_t>(20 + e);
    h.Draw(1);
    EXPECT_FALSE(h.t.tc->Ended());
    const auto tiles = h.scene();
    const int drawn = tiles[static_cast<size_t>(h.seat(1).Slot[17].ImageIndex)].place;
    for (int e = 4; e < 8; ++e)
        EXPECT_GT(tiles[static_cast<size_t>(20 + e)].place, drawn) << e;
    EXPECT_LT(tiles[23].place, drawn) << "entry 3 is not a shown tile";
}

TEST(Draw, BytesThatAreNoSeatOrNoTileChangeNothingTheyCannotName) {
    Hand h;
    h.StartHand(0);
    h.DealAll(0, kOwnHand);
    h.Discard(1, 0x21);
    const auto before = h.scene();
    const TableState kept = h.table();
    for (uint8_t seat : {0, 3, 5, 12, 16, 255}) {
        std::array<int16_t, 4> values{0x11, 0x11, 0x11, 0x11};
        DrawTiles(h.c(), seat, 1, values);
        DrawTiles(h.c(), seat, 4, values);
        ShowDiscard(h.c(), seat, 0x22, 0);
    }
    const auto after = h.scene();
    for (int i = 0; i < kTileImages; ++i) {
        EXPECT_EQ(after[i].left, before[i].left) << after[i];
        EXPECT_EQ(after[i].picture, before[i].picture) << after[i];
    }
    EXPECT_EQ(h.table().PendingDiscard, kept.PendingDiscard);
    EXPECT_EQ(h.table().WallFront, kept.WallFront);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(h.seat(side).ConcealedCount, kept.custom[side].ConcealedCount);

    // An own tile code that is no tile goes into the row with the picture it had.
    test::SetSpecialTile(h.c(), 0);
    h.OwnDiscard(0x11);
    const int16_t image = h.table().WallFront;
    const std::string wallPicture = h.scene()[static_cast<size_t>(image)].picture;
    h.Draw(0, 0x3A);
    EXPECT_EQ(h.seat(0).Slot[17].ImageIndex, image);
    EXPECT_EQ(h.scene()[static_cast<size_t>(image)].picture, wallPicture);
}

// A row with no room left (a hand the table no longer follows) takes no tile: nothing is
// written past the seat's slots, the wall stays, and the client stays at the table.
TEST(Draw, ARowWithNoRoomLeftTakesNoTileAndTheClientStays) {
    Hand h;
    h.StartHand(0);
    h.seat(2).ConcealedCount = 18;  // the next tile would go to slot 22
    const int16_t front = h.table().WallFront;
    h.Draw(2);
    EXPECT_FALSE(h.t.tc->Ended());
    EXPECT_EQ(h.seat(2).ConcealedCount, 18);
    EXPECT_EQ(h.table().WallFront, front);
    // A deal of four into the last three places is refused whole; three more single draws fit.
    h.seat(2).ConcealedCount = 15;
    h.Deal(2);
    EXPECT_EQ(h.seat(2).ConcealedCount, 15);
    for (int i = 0; i < 3; ++i)
        h.Draw(2);
    EXPECT_EQ(h.seat(2).ConcealedCount, 18);
    EXPECT_FALSE(h.t.tc->Ended());
}

}  // namespace
}  // namespace tabletest
