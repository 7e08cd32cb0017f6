// The rules of the tile model: view sides, tile names and pictures, the wall pointers' steps,
// the own-hand look-ups and the checked slots.
#include <gtest/gtest.h>

#include "hand_driver.h"
#include "table/tile_model.h"

namespace tabletest {
namespace {

// A seat is a single bit: 1, 2, 4 or 8. The side is the own seat's position minus the other's,
// modulo 4, so seat 1 sees seat 2 at 0 - 1, which wraps to 3. Zero, combined bits and 16 give -1.
TEST(TileModel, ViewSidesFollowTheSeatOrderAndRefuseBytesThatAreNoSeat) {
    Hand h;
    struct Case {
        uint8_t own, seat;
        int side;
    } cases[] = {
        {1, 1, 0},  {1, 2, 3},  {1, 4, 2},   {1, 8, 1},   {4, 8, 3},
        {4, 1, 2},  {4, 2, 1},  {8, 1, 3},   {8, 8, 0},   {1, 0, -1},
        {1, 3, -1}, {1, 6, -1}, {1, 12, -1}, {1, 16, -1}, {2, 15, -1},
    };
    for (const Case& k : cases) {
        test::SetOwnSeat(h.c(), k.own);
        EXPECT_EQ(ViewSide(h.c(), k.seat), k.side) << int(k.own) << " sees " << int(k.seat);
    }
}

// Suits are single bits too, and suit 1 has seven ranks where the others run to 9. A rank or suit
// outside these gives an empty name, not an error.
TEST(TileModel, TileNames) {
    struct Case {
        int16_t rank, suit;
        const char* name;
    } cases[] = {
        {5, 1, "红中"}, {1, 1, "东风"}, {7, 1, "白板"}, {8, 1, ""},  {1, 0, ""},
        {9, 8, "9 筒"}, {3, 4, "3 万"}, {1, 2, "1 条"}, {3, 16, ""}, {0, 1, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TileName(k.rank, k.suit), k.name) << k.rank << "/" << k.suit;
}

// A set holds 36 pictures, nine per suit: set 2 with code 0x49 gives 72 + 18 + 8 = 98. Codes 0x01
// to 0x08 start at 180, nine apart per set, so set 3 with 0x08 gives 180 + 27 + 7 = 214.
TEST(TileModel, PicturesOfKnownTilesAndNoneForCodesThatAreNoTile) {
    struct Case {
        int set, code, picture;
    } cases[] = {
        {0, 0x11, 0},   {0, 0x17, 6},   {1, 0x21, 45},  {2, 0x49, 98},  {3, 0x85, 139},
        {4, 0x11, 144}, {4, 0x89, 179}, {4, 0x01, 216}, {4, 0x08, 223}, {0, 0x03, 182},
        {3, 0x08, 214}, {0, 0x00, -1},  {4, 0x18, -1},  {4, 0x10, -1},  {4, 0x2A, -1},
        {4, 0x09, -1},  {4, 0x30, -1},  {4, 0x35, -1},  {4, 0xF1, -1},  {4, 0x41, 162},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TilePicture(k.set, k.code), k.picture) << k.set << "/" << std::hex << k.code;
}

// From an upper (even) tile the pointer goes one on to the lower; from a lower tile it goes three
// back to the previous stack's upper, so 143 leads to 140 and 1 wraps to 142.
TEST(TileModel, TheBackPointerTakesTheUpperTileFirstAndWalksTheRingBackwards) {
    TableState t;
    struct Case {
        int16_t from, to;
    } cases[] = {{0, 1}, {1, 142}, {143, 140}, {142, 143}, {2, 3}, {3, 0}};
    for (const Case& k : cases) {
        t.WallBack = k.from;
        StepWallBack(t);
        EXPECT_EQ(t.WallBack, k.to) << k.from;
    }
    // The front pointer simply counts up and wraps from 143 to 0.
    t.WallFront = 143;
    StepWallFront(t);
    EXPECT_EQ(t.WallFront, 0);
}

TEST(TileModel, SetTilePictureShowsTheTileAndIgnoresIndexesOutOfRange) {
    Hand h;
    plat::Image& last = h.tile(143);
    ASSERT_FALSE(last.Visible());
    const float left = last.Left(), width = last.Width();
    const int place = h.scene()[143].place;
    SetTilePicture(h.c(), 143, 223);
    EXPECT_TRUE(last.Visible()) << "a hidden image shows its new picture";
    EXPECT_EQ(h.scene()[143].picture, h.picture(223));
    EXPECT_EQ(last.Left(), left);
    EXPECT_EQ(last.Width(), width);
    EXPECT_EQ(h.scene()[143].place, place);

    // Image 0 gets a known picture first, because two of the bad calls below name it with pictures
    // 224 and -1, just outside the valid range.
    SetTilePicture(h.c(), 0, 5);
    const auto before = h.scene();
    for (auto [image, picture] : {std::pair{144, 0}, {0, 224}, {-1, 3}, {0, -1}, {200, 500}})
        SetTilePicture(h.c(), image, picture);
    const auto after = h.scene();
    for (int i = 0; i < kTileImages; ++i)
        EXPECT_EQ(after[i].picture, before[i].picture) << i;
    EXPECT_EQ(after[0].picture, h.picture(5));
}

TEST(TileModel, OwnHandLookUpsScanTheConcealedRowOnly) {
    Hand h;
    SeatRecord& own = h.seat(0);
    EXPECT_FALSE(IsOwnHandImage(h.c(), 0));
    EXPECT_EQ(FindOwnHandSlot(h.c(), -1), -1) << "empty slots do not count";
    own.FirstConcealed = 7;
    own.ConcealedCount = 3;
    // Image 20 sits in the row twice, and images 50 and 22 lie directly outside it, so a scan one
    // slot too wide would find them.
    own.Slot[6].ImageIndex = 50;  // before the row
    own.Slot[7].ImageIndex = 20;
    own.Slot[8].ImageIndex = 21;
    own.Slot[9].ImageIndex = 20;
    own.Slot[10].ImageIndex = 22;  // after the row
    EXPECT_EQ(FindOwnHandSlot(h.c(), 20), 7) << "the lower of two slots";
    EXPECT_EQ(FindOwnHandSlot(h.c(), 21), 8);
    EXPECT_EQ(FindOwnHandSlot(h.c(), 50), -1);
    EXPECT_EQ(FindOwnHandSlot(h.c(), 22), -1);
    EXPECT_TRUE(IsOwnHandImage(h.c(), 21));
    EXPECT_FALSE(IsOwnHandImage(h.c(), 22));

    own.FirstConcealed = 20;
    own.ConcealedCount = 3;  // one slot beyond the seat's 22
    // The row covers slots 20 to 22, and no slot holds image 99, so the scan runs on to slot 22
    // and raises the error instead of returning -1.
    EXPECT_THROW(FindOwnHandSlot(h.c(), 99), plat::RuntimeError);
}

TEST(TileModel, SlotsAndStateArraysTakeTheRunTimeErrorPathOutOfRange) {
    TableState t;
    // Side 3 and slot 21 are the last valid indexes; the lines below go one past the end, or below
    // zero.
    EXPECT_NO_THROW(t.custom[3].Slot[21].Code = 1);
    EXPECT_THROW(t.custom[0].Slot[22], plat::RuntimeError);
    EXPECT_THROW(t.custom[0].Slot[-1], plat::RuntimeError);
    EXPECT_THROW(t.custom[4], plat::RuntimeError);
    EXPECT_THROW(t.Side3PileImages[24], plat::RuntimeError);
    EXPECT_THROW(t.FlowerImageTable[0][8], plat::RuntimeError);
    try {
        // Caught by hand, since EXPECT_THROW checks the type but not the error code.
        t.TileWidth[7] = 1;
        FAIL() << "no error";
    } catch (const plat::RuntimeError& e) {
        EXPECT_EQ(e.Code(), plat::RuntimeError::kSubscriptOutOfRange);
    }
}

// Halves go to the even neighbour: 37.5 becomes 38, but 2.5 becomes 2. The wall's tile sizes
// depend on this.
TEST(TileModel, SizesStoredFromTheScaleRoundHalvesToEven) {
    EXPECT_EQ(ScaledInt(48, 0.78125f), 38);  // 37.5
    EXPECT_EQ(ScaledInt(36, 0.78125f), 28);  // 28.125
    EXPECT_EQ(ScaledInt(30, 0.78125f), 23);  // 23.4375
    EXPECT_EQ(ScaledInt(66, 0.78125f), 52);  // 51.5625
    EXPECT_EQ(ScaledInt(42, 0.78125f), 33);  // 32.8125
    EXPECT_EQ(ScaledInt(2.5, 1.0f), 2);
    EXPECT_EQ(ScaledInt(3.5, 1.0f), 4);
    // 40000 exceeds 32767, the largest signed 16-bit value, and must raise an error instead of
    // wrapping.
    EXPECT_THROW(ScaledInt(40000, 1.0f), plat::RuntimeError);
}

}  // namespace
}  // namespace tabletest
