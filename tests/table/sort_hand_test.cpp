// Sorting a concealed row: the order, the pictures of each side's set, and which own slots are
// drawn again while the special tile is known.
#include <gtest/gtest.h>

#include "hand_driver.h"
#include "table/sort_hand.h"
#include "table/tile_model.h"

namespace tabletest {
namespace {

// Puts codes into a side's concealed row from slot `first`, one image per slot, each showing
// picture 7 so that a new picture shows.
void FillRow(Hand& h, int side, int first, const std::vector<int16_t>& codes) {
    SeatRecord& seat = h.seat(side);
    seat.FirstConcealed = static_cast<int16_t>(first);
    seat.ConcealedCount = static_cast<int16_t>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        int slot = first + static_cast<int>(i);
        // Slot and image numbers differ by 10, so slot 4 has image 14. The tests below rely on
        // this when they look up images 14 to 17 directly.
        seat.Slot[slot] = TileSlot{SlotConcealed, codes[i], static_cast<int16_t>(10 + slot)};
        SetTilePicture(h.c(), 10 + slot, 7);
    }
}

// Sorting leaves FirstConcealed and ConcealedCount alone, so the row's bounds can be read from the
// seat afterwards.
std::vector<int16_t> RowCodes(Hand& h, int side) {
    std::vector<int16_t> codes;
    const SeatRecord& seat = h.seat(side);
    for (int k = seat.FirstConcealed; k < seat.FirstConcealed + seat.ConcealedCount; ++k)
        codes.push_back(seat.Slot[k].Code);
    return codes;
}

// The groups follow the leading digit in the order 8, 4, 2, 1, 0, and codes rise within a group.
// Equal tiles such as the two 0x45 both stay, and a row already in order or with one tile comes
// back unchanged.
TEST(SortHand, DotsThenCharactersThenBambooThenHonoursThenFlowers) {
    struct Case {
        std::vector<int16_t> codes, sorted;
    } cases[] = {
        {{0x11, 0x83, 0x49, 0x16, 0x21, 0x82, 0x45, 0x45, 0x28, 0x14, 0x81, 0x27, 0x23},
         {0x81, 0x82, 0x83, 0x45, 0x45, 0x49, 0x21, 0x23, 0x27, 0x28, 0x11, 0x14, 0x16}},
        {{0x03, 0x17, 0x29, 0x01}, {0x29, 0x17, 0x01, 0x03}},
        {{0x21, 0x22, 0x23}, {0x21, 0x22, 0x23}},
        {{0x55}, {0x55}},
    };
    for (const Case& k : cases) {
        Hand h;
        FillRow(h, 2, 5, k.codes);
        SortHand(h.c(), 2, h.seat(2).ConcealedCount);
        EXPECT_EQ(RowCodes(h, 2), k.sorted);
    }
}

TEST(SortHand, ImagesKeepTheirSlotsAndShowTheirSidesPictures) {
    for (int side = 0; side < 4; ++side) {
        Hand h;
        FillRow(h, side, 4, {0x46, 0x02, 0x81, 0x11});
        const auto before = h.scene();
        SortHand(h.c(), side, 4);
        // The own row uses the large faces of set 4; the other sides use the set with their own
        // number.
        const int set = side == 0 ? 4 : side;
        const int16_t sorted[] = {0x81, 0x46, 0x11, 0x02};
        for (int i = 0; i < 4; ++i) {
            const TileSlot& slot = h.seat(side).Slot[4 + i];
            // Only the codes move between slots. 0x46 goes from slot 4 to slot 5, so image 15 has
            // to be given its picture while image 14 takes that of 0x81.
            EXPECT_EQ(slot.ImageIndex, 14 + i) << "images stay in their slots";
            const test::SceneItem tile = h.scene()[static_cast<size_t>(14 + i)];
            EXPECT_EQ(tile.picture, h.picture(TilePicture(set, sorted[i]))) << side << ":" << i;
            EXPECT_EQ(tile.left, before[static_cast<size_t>(14 + i)].left);
            EXPECT_EQ(tile.place, before[static_cast<size_t>(14 + i)].place);
        }
        // The flower of the top seat is its own set's flower, not the large one.
        if (side == 2) {
            // Image 17 belongs to slot 7, where 0x02 ends up. The picture number is written out as
            // a sum, 199, so this check does not depend on TilePicture.
            EXPECT_EQ(h.scene()[17].picture, h.picture(180 + 18 + 1));
        }
    }
}

// A special tile of 0 or -1 counts as not known, and then the whole own row is drawn again. With
// 0x35 known, own slots whose code stays the same keep their picture, but side 1 is still redrawn
// in full.
TEST(SortHand, WhileTheSpecialTileIsKnownOnlyOwnTilesThatMovedAreDrawnAgain) {
    struct Case {
        int16_t special;
        int side;
        bool unchangedRedrawn;
    } cases[] = {{0x35, 0, false}, {0, 0, true}, {-1, 0, true}, {0x35, 1, true}};
    for (const Case& k : cases) {
        Hand h;
        // Slots 4 and 7 hold what they will hold after sorting; 5 and 6 change places.
        FillRow(h, k.side, 4, {0x81, 0x45, 0x82, 0x11});
        test::SetSpecialTile(h.c(), k.special);
        SortHand(h.c(), k.side, 4);
        const int set = k.side == 0 ? 4 : k.side;
        const auto tiles = h.scene();
        for (int slot : {4, 7}) {
            const std::string& shown = tiles[static_cast<size_t>(10 + slot)].picture;
            // StandingBack(0) is the picture FillRow left on the images, so a match means the slot
            // was not drawn again.
            EXPECT_EQ(shown == h.picture(StandingBack(0)), !k.unchangedRedrawn)
                << k.special << " side " << k.side << " slot " << slot;
        }
        // Images 15 and 16 belong to slots 5 and 6, which exchanged 0x45 and 0x82 and so must be
        // redrawn in every case.
        EXPECT_EQ(tiles[15].picture, h.picture(TilePicture(set, 0x82)));
        EXPECT_EQ(tiles[16].picture, h.picture(TilePicture(set, 0x45)));
    }
}

TEST(SortHand, NoTilesOrOneTile) {
    Hand h;
    FillRow(h, 0, 4, {0x45});
    // The count passed in decides, not the seat's ConcealedCount, which is 1 here. With a count of
    // 1 nothing can move, yet the tile is still given its picture.
    SortHand(h.c(), 0, 0);
    EXPECT_EQ(h.scene()[14].picture, h.picture(7)) << "nothing redrawn";
    SortHand(h.c(), 0, 1);
    EXPECT_EQ(h.scene()[14].picture, h.picture(TilePicture(4, 0x45)));
}

// 0x3A and 0x00 keep their places behind the real tile and their images still show picture 7, so a
// code without a face must not lead to a picture being set.
TEST(SortHand, ACodeThatIsNoTileKeepsItsPicture) {
    Hand h;
    FillRow(h, 0, 4, {0x45, 0x3A, 0x00});
    SortHand(h.c(), 0, 3);
    EXPECT_EQ(RowCodes(h, 0), (std::vector<int16_t>{0x45, 0x3A, 0x00}));
    EXPECT_EQ(h.scene()[14].picture, h.picture(TilePicture(4, 0x45)));
    EXPECT_EQ(h.scene()[15].picture, h.picture(7));
    EXPECT_EQ(h.scene()[16].picture, h.picture(7));
}

TEST(SortHand, ARowBeyondTheSeatsSlotsIsARunTimeError) {
    Hand h;
    // Four tiles from slot 19 would reach slot 22, past the seat's slots; the sort must throw and
    // not touch memory behind them.
    h.seat(1).FirstConcealed = 19;
    EXPECT_THROW(SortHand(h.c(), 1, 4), plat::RuntimeError);
}

}  // namespace
}  // namespace tabletest
