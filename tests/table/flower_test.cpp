// Flowers replaced: the flower, or a dragon, laid in its seat's flower area layer by layer, the
// seat's 补花 or 花杠 bubble and flower voice, and the replacement tile drawn from the back of the
// wall into the row; what a flower that is not where it should be does.
#include <gtest/gtest.h>

#include <algorithm>

#include "hand_driver.h"
#include "table/hand_row.h"
#include "table/places.h"
#include "table/state.h"
#include "window/anigif/gif_frame.h"
#include "window/main_form.h"
#include "window/pictures.h"

namespace tabletest {
namespace {

// The flower size set by view side.
constexpr float kFlowerSize[4][2] = {{45, 60}, {45, 35}, {34, 40}, {45, 35}};

// Where flower n (from 1) of a side lies: three places side by side, each layer of three over
// the one before.
TablePlace FlowerPlace(Hand& h, int side, int n, float s) {
    const ScreenScale scale{s, s};
    return ::FlowerPlace(side, n, HandOriginOf(h.seat(side)),
                         ScaledTileSize(TileSize::Flower, side, scale), scale);
}

// The image a flower of a side takes: the own seat's first concealed tile of that code, another
// seat's last concealed tile.
int16_t FlowerImage(Hand& h, int side, int16_t code) {
    const SeatRecord& seat = h.seat(side);
    const int first = seat.FirstConcealed, count = seat.ConcealedCount;
    if (side != 0) return seat.Slot[first + count - 1].ImageIndex;
    for (int j = first; j < first + count; ++j)
        if (seat.Slot[j].Code == code) return seat.Slot[j].ImageIndex;
    return -1;
}

std::vector<int16_t> RowCodes(const SeatRecord& seat) {
    std::vector<int16_t> codes;
    for (int j = seat.FirstConcealed; j < seat.FirstConcealed + seat.ConcealedCount; ++j)
        codes.push_back(seat.Slot[j].Code);
    return codes;
}

class Flowers : public ::testing::TestWithParam<Scale> {
  protected:
    float S() const { return GetParam().s; }
    std::unique_ptr<Hand> Dealt(int dealer = 0) {
        auto h = std::make_unique<Hand>(GetParam().width, GetParam().height);
        h->StartHand(dealer);
        h->DealAll(dealer, kFlowerHand);
        h->GiveVoices();
        h->forgetSounds();
        return h;
    }
};

TEST_P(Flowers, FourFlowersOfEachSideFillTheFirstLayerAndStartTheSecond) {
    const float s = S();
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        auto hp = Dealt();
        Hand& h = *hp;
        const int16_t count = h.seat(side).ConcealedCount;
        for (int n = 1; n <= 4; ++n) {
            const int16_t code = static_cast<int16_t>(n);
            const int16_t image = FlowerImage(h, side, code);
            ASSERT_GE(image, 0);
            h.FlowerReplaced(side, static_cast<uint8_t>(code), 0x24);
            const test::SceneItem laid = h.scene()[static_cast<size_t>(image)];
            const TablePlace at = FlowerPlace(h, side, n, s);
            EXPECT_FLOAT_EQ(laid.left, at.left) << n;
            EXPECT_FLOAT_EQ(laid.top, at.top) << n;
            EXPECT_EQ(laid.width, ScaledInt(kFlowerSize[side][0], s));
            EXPECT_EQ(laid.height, ScaledInt(kFlowerSize[side][1], s));
            EXPECT_EQ(laid.picture, h.picture(180 + 9 * side + n - 1));
            EXPECT_TRUE(laid.visible);
            EXPECT_EQ(h.seat(side).ConcealedCount, count) << "one laid, one drawn";
            for (int j = h.seat(side).FirstConcealed;
                 j < h.seat(side).FirstConcealed + h.seat(side).ConcealedCount; ++j)
                EXPECT_NE(h.seat(side).Slot[j].ImageIndex, image) << "out of the row";
            // The bubble of another seat, none of the own.
            for (int b = 1; b <= 3; ++b)
                EXPECT_EQ(h.m().tsSpeak[b - 1].Visible(), b == side) << b;
            if (side != 0) {
                EXPECT_EQ(h.m().tsSpeak[side - 1].GetPicture().Source(),
                          ResourceLabel("GIF", 562 + side - 1));
            }
        }
        EXPECT_EQ(h.table().FlowerCount[side], 4);
        EXPECT_EQ(h.sounds(), std::vector<std::string>(4, h.Voice(side, "08.wav")));
        EXPECT_FALSE(h.t.tc->Ended());
    }
}

// The places of the first and the fourth flower from the table's own hand origins.
TEST(FlowerPlaces, FirstAndFourthAtTheDesignScale) {
    const TablePlace first[] = {{9, 593}, {163, 166}, {850, 122}, {952, 560}};
    const TablePlace fourth[] = {{9, 571}, {163, 149}, {850, 106}, {952, 541}};
    for (int side = 0; side < 4; ++side) {
        Hand h;
        h.StartHand(0);
        h.DealAll(0, kFlowerHand);
        std::vector<int16_t> images;
        for (int n = 1; n <= 4; ++n) {
            images.push_back(FlowerImage(h, side, static_cast<int16_t>(n)));
            h.FlowerReplaced(side, static_cast<uint8_t>(n));
        }
        const auto scene = h.scene();
        EXPECT_FLOAT_EQ(scene[static_cast<size_t>(images[0])].left, first[side].left) << side;
        EXPECT_FLOAT_EQ(scene[static_cast<size_t>(images[0])].top, first[side].top) << side;
        EXPECT_FLOAT_EQ(scene[static_cast<size_t>(images[3])].left, fourth[side].left) << side;
        EXPECT_FLOAT_EQ(scene[static_cast<size_t>(images[3])].top, fourth[side].top) << side;
    }
}

TEST_P(Flowers, FlowersNineteenAndTwentyTakeThePlacesOfTheSecondAndThird) {
    const float s = S();
    auto hp = Dealt();
    Hand& h = *hp;
    h.table().FlowerCount[2] = 18;
    for (int n = 19; n <= 20; ++n) {
        const int16_t image = FlowerImage(h, 2, 1);
        h.FlowerReplaced(2, 0x01);
        const TablePlace at = FlowerPlace(h, 2, n - 17, s);
        EXPECT_FLOAT_EQ(h.scene()[static_cast<size_t>(image)].left, at.left) << n;
        EXPECT_FLOAT_EQ(h.scene()[static_cast<size_t>(image)].top, at.top) << n;
    }
}

TEST_P(Flowers, DragonsAreLaidAsFlowersWithTheirOwnFaces) {
    for (int side = 0; side < 4; ++side) {
        auto hp = Dealt();
        Hand& h = *hp;
        for (int16_t code : {0x15, 0x16, 0x17}) {
            SCOPED_TRACE("side " + std::to_string(side) + " code " + std::to_string(code));
            EXPECT_EQ(FlowerNumber(static_cast<uint8_t>(code)), code - 0x15 + 9);
            const int16_t image = FlowerImage(h, side, code);
            h.FlowerReplaced(side, static_cast<uint8_t>(code));
            const test::SceneItem laid = h.scene()[static_cast<size_t>(image)];
            EXPECT_EQ(laid.picture, h.picture(36 * side + (code & 15) - 1));
            const TablePlace at = FlowerPlace(h, side, h.table().FlowerCount[side], S());
            EXPECT_FLOAT_EQ(laid.left, at.left);
            EXPECT_FLOAT_EQ(laid.top, at.top);
        }
        EXPECT_EQ(h.table().FlowerCount[side], 3);
    }
}

TEST_P(Flowers, TheOwnFlowerLeavesTheRowWhichClosesUpAroundTheReplacement) {
    const float s = S();
    auto hp = Dealt();
    Hand& h = *hp;
    SeatRecord& own = h.seat(0);
    std::vector<int16_t> kept = RowCodes(own);
    // Of the two 發 the one in the lower slot is laid.
    int lower = -1;
    for (int j = own.FirstConcealed; lower < 0; ++j)
        if (own.Slot[j].Code == 0x16) lower = j;
    const int16_t laidImage = own.Slot[lower].ImageIndex;
    const int16_t upperImage = own.Slot[lower + 1].ImageIndex;
    ASSERT_EQ(own.Slot[lower + 1].Code, 0x16);
    kept.erase(std::find(kept.begin(), kept.end(), 0x16));
    const int16_t drawnImage = h.table().WallBack;

    h.FlowerReplaced(0, 0x16, 0x26);
    EXPECT_EQ(h.table().FlowerCount[0], 1);
    EXPECT_EQ(h.scene()[static_cast<size_t>(laidImage)].picture, h.picture(5));
    std::vector<int16_t> row = RowCodes(own);
    ASSERT_EQ(row.size(), 14u);
    // The other thirteen stay in the row, and the new tile stays last at the drawn tile's place.
    EXPECT_EQ(row.back(), 0x26);
    EXPECT_EQ(own.Slot[own.FirstConcealed + 13].ImageIndex, drawnImage);
    row.pop_back();
    std::sort(row.begin(), row.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(row, kept);
    EXPECT_NE(std::find_if(own.Slot.begin(), own.Slot.end(),
                           [&](const TileSlot& t) { return t.ImageIndex == upperImage; }),
              own.Slot.end());
    const float w = ScaledInt(48, s);
    for (int j = own.FirstConcealed; j < own.FirstConcealed + 14; ++j) {
        const test::SceneItem tile = h.scene()[static_cast<size_t>(own.Slot[j].ImageIndex)];
        const float drawnShift = j == own.FirstConcealed + 13 ? w / 2 : 0;
        EXPECT_FLOAT_EQ(tile.left, own.HandX + (j * w) + drawnShift) << j;
        EXPECT_FLOAT_EQ(tile.top, own.HandY) << j;
    }
    EXPECT_EQ(h.scene()[static_cast<size_t>(drawnImage)].picture, h.picture(TilePicture(4, 0x26)));
    EXPECT_EQ(h.table().TileWidth[0], w) << "the hand size after the draw";
}

TEST_P(Flowers, AnotherSeatsReplacementStandsApartUnderItsBubble) {
    for (int side = 1; side <= 3; ++side) {
        auto hp = Dealt(side);
        Hand& h = *hp;
        const int16_t drawn = h.table().WallBack;
        h.FlowerReplaced(side, 0x05);
        const SeatRecord& seat = h.seat(side);
        const int last = seat.FirstConcealed + seat.ConcealedCount - 1;
        EXPECT_EQ(seat.Slot[last].ImageIndex, drawn);
        EXPECT_EQ(seat.Slot[last].SlotState, SlotConcealed);
        const auto scene = test::DumpScene(h.m().Pic1);
        const test::SceneItem* tile = nullptr;
        const test::SceneItem* bubble = nullptr;
        for (const auto& item : scene) {
            if (item.name == "MJ_Image" && item.index == drawn) tile = &item;
            if (item.name == "tsSpeak" && item.index == side - 1) bubble = &item;
        }
        ASSERT_TRUE(tile && bubble);
        EXPECT_EQ(tile->picture, h.picture(StandingBack(side)));
        const TablePlace at = DrawnTilePosition(h.c(), side, last, DrawnFrom::Back);
        EXPECT_FLOAT_EQ(tile->left, at.left) << side;
        EXPECT_FLOAT_EQ(tile->top, at.top) << side;
        EXPECT_GT(bubble->place, tile->place) << side;
    }
}

TEST_P(Flowers, AFlowerGangShowsItsOwnBubbleAndTheLatestBubbleAloneShows) {
    auto hp = Dealt();
    Hand& h = *hp;
    MainForm& m = h.m();
    h.Claim(3, ClaimPeng, {0x25, 0x25, 0x25});
    ASSERT_TRUE(m.Speak[2].Visible());
    h.FlowerReplaced(1, 0x02, 0, true);
    EXPECT_EQ(m.tsSpeak[0].GetPicture().Source(), ResourceLabel("GIF", 569));
    EXPECT_TRUE(m.tsSpeak[0].Visible());
    EXPECT_FALSE(m.Speak[2].Visible());
    EXPECT_FALSE(m.Words.Visible());
    h.FlowerReplaced(2, 0x03, 0, true);
    EXPECT_EQ(m.tsSpeak[1].GetPicture().Source(), ResourceLabel("GIF", 570));
    EXPECT_FALSE(m.tsSpeak[0].Visible());
    // The own flower gang has no bubble and leaves the one shown.
    h.FlowerReplaced(0, 0x01, 0, true);
    EXPECT_TRUE(m.tsSpeak[1].Visible());
    h.t.AdvanceTicks(39);
    EXPECT_TRUE(m.tsSpeak[1].Visible());
    h.t.AdvanceTicks(2);
    EXPECT_FALSE(m.tsSpeak[1].Visible());

    // With the voices off a flower is laid in silence.
    h.forgetSounds();
    test::SetActionSound(h.c(), false);
    h.FlowerReplaced(3, 0x04);
    EXPECT_TRUE(h.sounds().empty());
    EXPECT_TRUE(m.tsSpeak[2].Visible());
}

TEST(ReplacementDraw, TheBackEndTakesTheNextTileAndMeetsTheFront) {
    const struct {
        int16_t back, front, backAfter, frontAfter;
    } cases[] = {
        {100, 50, 101, 50}, {101, 50, 98, 50},    {1, 50, 142, 50},  {0, 50, 1, 50},
        {143, 50, 140, 50}, {100, 100, 101, 101}, {101, 99, 99, 99}, {143, 0, 140, 0},
    };
    Hand h;
    h.StartHand(0);
    h.DealAll(0, kFlowerHand);
    for (const auto& k : cases) {
        test::SetWallEnds(h.c(), k.front, k.back);
        const int16_t count = h.seat(2).ConcealedCount;
        h.FlowerReplaced(2, 0x01);
        EXPECT_EQ(h.seat(2).Slot[h.seat(2).FirstConcealed + count - 1].ImageIndex, k.back);
        EXPECT_EQ(h.table().WallBack, k.backAfter) << k.back << " " << k.front;
        EXPECT_EQ(h.table().WallFront, k.frontAfter) << k.back << " " << k.front;
    }
}

// What the server should never send: a flower the own hand does not hold, a flower of a seat
// with no concealed tile, a code that is no flower. Nothing is laid or counted that is not there,
// the replacement is drawn all the same, and the client goes on.
TEST_P(Flowers, AFlowerThatIsNotThereLaysNothingAndTheReplacementIsDrawn) {
    auto hp = Dealt();
    Hand& h = *hp;
    SeatRecord& own = h.seat(0);
    const std::vector<int16_t> row = RowCodes(own);
    h.FlowerReplaced(0, 0x07, 0x26);
    EXPECT_EQ(h.table().FlowerCount[0], 0);
    EXPECT_EQ(own.ConcealedCount, 15);
    std::vector<int16_t> after = RowCodes(own);
    after.erase(std::find(after.begin(), after.end(), 0x26));
    EXPECT_EQ(after.size(), row.size());

    // Another seat with no concealed tile: no image changes but the drawn one.
    SeatRecord& top = h.seat(2);
    top.ConcealedCount = 0;
    const int16_t drawn = h.table().WallBack;
    const auto before = h.scene();
    h.FlowerReplaced(2, 0x01);
    EXPECT_EQ(top.ConcealedCount, 1);
    EXPECT_EQ(h.table().FlowerCount[2], 0);
    const auto scene = h.scene();
    for (int i = 0; i < kTileImages; ++i) {
        if (i == drawn) continue;
        EXPECT_EQ(scene[i].left, before[i].left) << scene[i];
        EXPECT_EQ(scene[i].picture, before[i].picture) << scene[i];
    }

    // A code that is no flower: the right seat's tile goes to the flower area with its back.
    const int16_t image = FlowerImage(h, 3, 0);
    const std::string back = h.scene()[static_cast<size_t>(image)].picture;
    h.FlowerReplaced(3, 0x25);
    EXPECT_EQ(h.table().FlowerCount[3], 1);
    EXPECT_EQ(h.scene()[static_cast<size_t>(image)].picture, back);
    EXPECT_FLOAT_EQ(h.scene()[static_cast<size_t>(image)].left, FlowerPlace(h, 3, 1, S()).left);
    // The same code announced for the own seat finds no tile.
    h.FlowerReplaced(0, 0x25);
    EXPECT_EQ(h.table().FlowerCount[0], 0);
    EXPECT_FALSE(h.t.tc->Ended());
}

TEST_P(Flowers, AWatchedTableLaysFlowersTheSameWay) {
    auto hp = Dealt();
    Hand& h = *hp;
    test::SetSpectating(h.c());
    const int16_t image = FlowerImage(h, 1, 0);
    h.FlowerReplaced(1, 0x04);
    const TablePlace at = FlowerPlace(h, 1, 1, S());
    EXPECT_FLOAT_EQ(h.scene()[static_cast<size_t>(image)].left, at.left);
    EXPECT_FLOAT_EQ(h.scene()[static_cast<size_t>(image)].top, at.top);
    EXPECT_EQ(h.scene()[static_cast<size_t>(image)].picture, h.picture(180 + 9 + 3));
}

TEST(Flower, ARowBeyondTheSeatsSlotsEndsTheClientAfterRestoringTheLobby) {
    Hand h;
    h.StartHand(0);
    h.DealAll(0, kFlowerHand);
    SeatRecord& top = h.seat(2);
    top.ConcealedCount = static_cast<int16_t>(kSeatSlots + 1 - top.FirstConcealed);
    EXPECT_THROW(h.FlowerReplaced(2, 0x01), plat::ProgramEnded);
    EXPECT_TRUE(h.t.tc->Ended());
    EXPECT_EQ(h.t.Status(), ExitStatus::RuntimeError);
    EXPECT_GE(h.t.lobby.Restores(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, Flowers, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tabletest
