// The hand-end reveal: the other seats' tiles made known message by message, the whole table
// turned face up once every one of them is known, and the winner's winning tile at the end of his
// row.
#include <gtest/gtest.h>

#include <algorithm>

#include "hand_driver.h"
#include "window/pictures.h"

namespace tabletest {
namespace {

// A hidden hand as the server makes it known, unsorted, with a fourteenth tile for a dealer.
constexpr std::array<int16_t, 14> kHidden = {0x29, 0x11, 0x83, 0x21, 0x45, 0x12, 0x29,
                                             0x81, 0x44, 0x17, 0x22, 0x88, 0x13, 0x46};

// The reveal size set by view side.
constexpr float kRevealSize[4][2] = {{48, 60}, {45, 35}, {36, 39}, {45, 35}};

// Runs every test on a fresh table at one screen scale. The order of steps is fixed: Dealt starts
// and deals the hand, RevealSide sends a side's hidden tiles, and the checks come after that. A
// revealed side has a ConcealedCount of 0, so RowCodes and ExpectFaceUp take the row's length from
// the caller instead of reading it from the seat.
class Reveal : public ::testing::TestWithParam<Scale> {
  protected:
    float S() const { return GetParam().s; }
    std::unique_ptr<Hand> Dealt(int dealer) {
        auto h = std::make_unique<Hand>(GetParam().width, GetParam().height);
        h->StartHand(dealer);
        h->DealAll(dealer, kOwnHand);
        return h;
    }
    // Every concealed tile of a side, four a message, the first of each message in value 3.
    static void RevealSide(Hand& h, int side) {
        // The count is read once before the loop because the messages themselves bring
        // ConcealedCount down to 0; a bound read afresh on each pass would end the loop early.
        const int count = h.seat(side).ConcealedCount;
        for (int i = 0; i < count; i += 4) {
            // Values that get no tile stay 0. A dealer's 14 tiles take four messages, the last
            // with kHidden[12] in value 3, kHidden[13] in value 2 and zeros in values 1 and 0.
            std::array<int16_t, 4> values{};
            for (int k = 0; k < 4 && i + k < count; ++k)
                values[static_cast<size_t>(3 - k)] = kHidden[static_cast<size_t>(i + k)];
            h.Reveal(side, values);
        }
    }
    static std::vector<int16_t> RowCodes(Hand& h, int side, int count) {
        std::vector<int16_t> codes;
        const SeatRecord& seat = h.seat(side);
        for (int j = seat.FirstConcealed; j < seat.FirstConcealed + count; ++j)
            codes.push_back(seat.Slot[j].Code);
        return codes;
    }
    void ExpectFaceUp(Hand& h, int side, int count) {
        const SeatRecord& seat = h.seat(side);
        for (int j = seat.FirstConcealed; j < seat.FirstConcealed + count; ++j) {
            // A slot's ImageIndex is also the index of its tile in the scene, so the row is
            // followed through its slots and not by the order of the images.
            const test::SceneItem tile = h.scene()[static_cast<size_t>(seat.Slot[j].ImageIndex)];
            EXPECT_EQ(tile.picture, h.picture(TilePicture(side, seat.Slot[j].Code))) << tile;
            EXPECT_EQ(tile.width, ScaledInt(kRevealSize[side][0], S())) << tile;
            EXPECT_EQ(tile.height, ScaledInt(kRevealSize[side][1], S())) << tile;
            EXPECT_TRUE(tile.visible) << tile;
        }
    }
};

// The own seat deals, so each of the other three hides 13 tiles. The sides are revealed in turn,
// and only the message that makes side 3 complete may turn the table.
TEST_P(Reveal, EverySeatTurnsFaceUpOnceTheLastHiddenTileIsKnown) {
    auto hp = Dealt(0);
    Hand& h = *hp;
    const SeatRecord& own = h.seat(0);
    // Taken before the first reveal, as the own row's places and widths are compared with it at
    // the end.
    const auto dealt = h.scene();
    for (int side = 1; side <= 3; ++side) {
        // Until the last side is known every other image keeps its back.
        const auto before = h.scene();
        RevealSide(h, side);
        EXPECT_EQ(h.seat(side).ConcealedCount, 0);
        // RevealedTiles keeps the tiles in the order they arrived, while the row's slots may be
        // put in another order later.
        for (int p = 0; p < 13; ++p)
            EXPECT_EQ(h.table().RevealedTiles[side][p], kHidden[static_cast<size_t>(p)]);
        // Side 3 is left out because its last message does change the pictures.
        if (side < 3) {
            const auto after = h.scene();
            for (int i = 0; i < kTileImages; ++i)
                EXPECT_EQ(after[i].picture, before[i].picture) << after[i];
        }
    }
    for (int side = 1; side <= 3; ++side) {
        // Both lists are sorted by plain code, so this checks that no tile was lost or doubled,
        // whatever order the row has.
        std::vector<int16_t> codes = RowCodes(h, side, 13);
        std::vector<int16_t> expected(kHidden.begin(), kHidden.begin() + 13);
        std::sort(codes.begin(), codes.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(codes, expected) << side;
        ExpectFaceUp(h, side, 13);
    }
    // The own row keeps its order, places and size and shows its flat faces.
    const auto scene = h.scene();
    // Unlike the other seats, the own seat still has its ConcealedCount here, since its tiles are
    // never counted down by a reveal.
    for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount; ++j) {
        const size_t image = static_cast<size_t>(own.Slot[j].ImageIndex);
        EXPECT_EQ(scene[image].picture, h.picture(TilePicture(0, own.Slot[j].Code)));
        EXPECT_EQ(scene[image].left, dealt[image].left);
        EXPECT_EQ(scene[image].width, dealt[image].width);
    }
    // The reveal size is set for all four sides, the own one included, although the own images
    // keep their dealt width.
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(h.table().TileWidth[side], ScaledInt(kRevealSize[side][0], S()));
    EXPECT_FALSE(h.t.tc->Ended());
}

TEST_P(Reveal, TilesComeFromValueThreeDownAndStopAtTheLastHiddenTile) {
    auto hp = Dealt(0);
    Hand& h = *hp;
    SeatRecord& left = h.seat(1);
    // With two tiles left, the message of four is used only in part: value 3 (0x0012) and value 2
    // (0x0812) both become 0x12, then the count is 0 and 0x0029 and 0x0019 are dropped.
    left.ConcealedCount = 2;
    // The high byte is not part of the tile.
    h.Reveal(1, {0x0019, 0x0029, 0x0812, 0x0012});
    EXPECT_EQ(left.ConcealedCount, 0);
    EXPECT_EQ(h.table().RevealedTiles[1][0], 0x12);
    EXPECT_EQ(h.table().RevealedTiles[1][1], 0x12);
    EXPECT_EQ(h.table().RevealedTiles[1][2], 0);
    EXPECT_EQ(left.Slot[left.FirstConcealed].Code, 0x12);
    // Known already: a further message adds nothing.
    h.Reveal(1, {0x11, 0x11, 0x11, 0x11});
    EXPECT_EQ(h.table().RevealedTiles[1][2], 0);

    // The own seat's message changes nothing but the sizes.
    const TableState kept = h.table();
    const auto scene = h.scene();
    // A width no reveal would set, so that the 48 expected below, scaled, can only come from the
    // message. The copy in kept was taken before this change.
    h.table().TileWidth[0] = 1;
    h.Reveal(0, {0x11, 0x12, 0x13, 0x14});
    EXPECT_EQ(h.table().TileWidth[0], ScaledInt(48, S()));
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(h.seat(side).ConcealedCount, kept.custom[side].ConcealedCount);
        EXPECT_EQ(h.table().RevealedTiles[side], kept.RevealedTiles[side]);
    }
    const auto after = h.scene();
    for (int i = 0; i < kTileImages; ++i)
        EXPECT_EQ(after[i].picture, scene[i].picture) << after[i];
}

// A winner who drew his winning tile keeps it last; one who won on a discard gets the discard
// after his row. Without a discard image nothing more is shown.
TEST_P(Reveal, TheWinnersWinningTileStandsAfterHisRow) {
    const float s = S();
    for (int winner = 1; winner <= 3; ++winner) {
        for (const bool drawn : {true, false}) {
            SCOPED_TRACE("winner " + std::to_string(winner) + (drawn ? " drawn" : " discard"));
            // A dealer holds 14 tiles, so making the winner the dealer gives him a drawn winning
            // tile. For a win on a discard the own seat deals and has a tile to throw, and the
            // winner stays at 13.
            auto hp = Dealt(drawn ? winner : 0);
            Hand& h = *hp;
            int16_t discard = -1;
            if (!drawn) {
                h.OwnDiscard(0x25);
                // The image is noted while the discard is pending, so the same image can be looked
                // up after the reveal.
                discard = h.table().PendingDiscardImage;
            }
            h.Hu(winner);
            // Must be read before the reveal, which leaves the seat's count at 0.
            const int count = h.seat(winner).ConcealedCount;
            ASSERT_EQ(count, drawn ? 14 : 13);
            const SeatRecord& seat = h.seat(winner);
            for (int side = 1; side <= 3; ++side)
                RevealSide(h, side);
            ExpectFaceUp(h, winner, count);
            const std::vector<int16_t> codes = RowCodes(h, winner, count);
            if (drawn) {
                // kHidden[13] is 0x46, a character tile. If all 14 tiles were sorted with the
                // honours behind the characters, 0x17 would stand last, so finding 0x46 there
                // shows that the winning tile was kept out of the sorting.
                EXPECT_EQ(codes.back(), kHidden[13]) << "the tile revealed last stays last";
                continue;
            }
            const test::SceneItem shown = h.scene()[static_cast<size_t>(discard)];
            EXPECT_EQ(shown.picture, h.picture(TilePicture(winner, 0x25)));
            const float w = ScaledInt(kRevealSize[winner][0], s);
            const float ht = ScaledInt(kRevealSize[winner][1], s);
            EXPECT_EQ(shown.width, w);
            EXPECT_EQ(shown.height, ht);
            // The thirteenth tile, at FirstConcealed + 12, ends the row; for the two side seats
            // the discard is placed relative to it.
            const test::SceneItem last =
                h.scene()[static_cast<size_t>(seat.Slot[seat.FirstConcealed + 12].ImageIndex)];
            switch (winner) {
                case 1:
                    // The left seat's row runs down the screen and its tiles overlap. With s = 1
                    // and a height of 35 the discard stands 35 - 13 = 22 below the last tile and 5
                    // to its left.
                    EXPECT_FLOAT_EQ(shown.left, last.left - 5 * s);
                    EXPECT_FLOAT_EQ(shown.top, last.top + ht - 13 * s);
                    break;
                case 2:
                    // The top seat's row runs leftwards from HandX, so the discard takes the place
                    // of a fourteenth tile with a gap of 5 more. With FirstConcealed 0, a width of
                    // 36 and s = 1 that is HandX - 468 - 5.
                    EXPECT_FLOAT_EQ(shown.left,
                                    seat.HandX - (seat.FirstConcealed + 13) * w - 5 * s);
                    EXPECT_FLOAT_EQ(shown.top, seat.HandY);
                    break;
                default:
                    // The right seat's row runs upwards, so the same step of 22 is taken the other
                    // way, while the shift of 5 is still to the left.
                    EXPECT_FLOAT_EQ(shown.left, last.left - 5 * s);
                    EXPECT_FLOAT_EQ(shown.top, last.top - ht + 13 * s);
                    break;
            }
        }
    }
}

TEST_P(Reveal, AWinnerOnADiscardWithoutItsImageShowsHisRowOnly) {
    auto hp = Dealt(0);
    Hand& h = *hp;
    h.OwnDiscard(0x25);
    h.Hu(2);
    // Cleared only after the hu, so that it is the reveal that meets the missing image. The -1
    // must not be used as an index into the images.
    h.table().PendingDiscardImage = -1;
    for (int side = 1; side <= 3; ++side)
        RevealSide(h, side);
    ExpectFaceUp(h, 2, 13);
    EXPECT_FALSE(h.t.tc->Ended());
}

TEST_P(Reveal, AWatchedTableSortsTheOwnRowWithItsLargeFaces) {
    // With the left seat dealing, the own row has 13 tiles and side 1 sends 14.
    auto hp = Dealt(1);
    Hand& h = *hp;
    test::SetSpectating(h.c());
    for (int side = 1; side <= 3; ++side)
        RevealSide(h, side);
    const SeatRecord& own = h.seat(0);
    std::vector<int16_t> codes;
    for (int j = own.FirstConcealed; j < own.FirstConcealed + own.ConcealedCount; ++j) {
        const test::SceneItem tile = h.scene()[static_cast<size_t>(own.Slot[j].ImageIndex)];
        // Picture set 4 holds the large faces; at a table that is not watched the own row shows
        // set 0 after the reveal.
        EXPECT_EQ(tile.picture, h.picture(TilePicture(4, own.Slot[j].Code))) << tile;
        EXPECT_EQ(tile.width, ScaledInt(48, S()));
        EXPECT_EQ(tile.height, ScaledInt(60, S()));
        codes.push_back(own.Slot[j].Code);
    }
    // The own seat did not deal, so only the first 13 codes of kOwnHand are in its row.
    std::vector<int16_t> dealt(kOwnHand.begin(), kOwnHand.begin() + 13);
    std::sort(codes.begin(), codes.end());
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(codes, dealt);
}

INSTANTIATE_TEST_SUITE_P(Scales, Reveal, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tabletest
