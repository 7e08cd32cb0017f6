// Another seat's discard: the voice, the tile face up in the middle of the table, and what the
// next draw finds.
#include <gtest/gtest.h>

#include "hand_driver.h"
#include "table/tile_model.h"

namespace tabletest {
namespace {

// Each test gets its own Hand, dealt with the own seat as dealer and with voices given. The sounds
// of the dealing are forgotten last, so h.sounds() starts empty and holds only what the test's own
// discards cause.
class ShowDiscardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.StartHand(0);
        h.DealAll(0, kOwnHand);
        h.GiveVoices();
        h.forgetSounds();
    }
    // The cases pass the tail as two adjacent literals, which the compiler joins: "2013" and
    // "85.wav" become "201385.wav".
    std::string Voice(const std::string& tail) { return h.c().win.SoundFolder + "v27" + tail; }
    Hand h;
};

// In the spoken name the leading digits 4 and 8 change places: 0x45 is heard as 85, 0x83 as 43 and
// 0x49 as 89, while 0x27 and 0x16 stay as they are. The picture and PendingDiscard must keep the
// real code.
TEST_F(ShowDiscardTest, SpeaksTheTileWithCharactersAndDotsExchangedButShowsItsRealFace) {
    struct Case {
        int side;
        int16_t code;
        const char* voice;
    } cases[] = {
        {1, 0x45,
         "2013"
         "85.wav"},
        {2, 0x83,
         "3002"
         "43.wav"},
        {3, 0x27,
         "4013"
         "27.wav"},
        {1, 0x16,
         "2013"
         "16.wav"},
        {2, 0x49,
         "3002"
         "89.wav"},
    };
    for (const Case& k : cases) {
        h.forgetSounds();
        h.Discard(k.side, k.code);
        ASSERT_EQ(h.sounds(), std::vector<std::string>{Voice(k.voice)}) << std::hex << k.code;
        const int16_t image = h.table().PendingDiscardImage;
        EXPECT_EQ(h.scene()[static_cast<size_t>(image)].picture,
                  h.picture(TilePicture(k.side, k.code)));
        EXPECT_EQ(h.table().PendingDiscard, k.code);
        EXPECT_EQ(h.table().DiscarderSide, k.side);
        // For sides 1, 2 and 3 this gives seats 0, 1 and 2, so a draw by another seat comes
        // between one discard and the next.
        h.Draw((k.side + 3) % 4);
    }
}

TEST_F(ShowDiscardTest, WithVoicesOffNothingIsHeardAndTheTileStillShows) {
    // Voices were given in SetUp, so the silence comes from this setting alone.
    test::SetActionSound(h.c(), false);
    h.Discard(2, 0x45);
    EXPECT_TRUE(h.sounds().empty());
    EXPECT_EQ(h.scene()[static_cast<size_t>(h.table().PendingDiscardImage)].picture,
              h.picture(TilePicture(2, 0x45)));
}

TEST_F(ShowDiscardTest, TheOwnDiscardIsOnlySpokenAndEndsTheJustMadePeng) {
    // Set to a value other than 0, so that the reset by the discard can be seen.
    h.table().JustPenged = -1;
    const auto before = h.scene();
    const int16_t count = h.seat(0).ConcealedCount;
    h.Discard(0, 0x21);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{Voice("1002"
                                                         "21.wav")});
    EXPECT_EQ(h.table().JustPenged, 0);
    EXPECT_EQ(h.table().DiscarderSide, 0);
    EXPECT_EQ(h.seat(0).ConcealedCount, count);
    const auto after = h.scene();
    // Compares every tile image and not just the own row: for the own seat the message must not
    // move or redraw anything.
    for (int i = 0; i < kTileImages; ++i) {
        EXPECT_EQ(after[i].left, before[i].left) << after[i];
        EXPECT_EQ(after[i].picture, before[i].picture) << after[i];
    }
}

TEST_F(ShowDiscardTest, ACodeOfNoneOnlyClearsThePendingDiscard) {
    h.Discard(1, 0x33);
    h.forgetSounds();
    // Read after the first discard, so that only the second one could move the clock.
    const plat::Millis start = h.now();
    const auto before = h.scene();
    h.Discard(2, 0);
    EXPECT_EQ(h.table().PendingDiscard, 0);
    EXPECT_EQ(h.now(), start) << "no pause";
    EXPECT_TRUE(h.sounds().empty());
    EXPECT_EQ(h.seat(2).ConcealedCount, 13);
    // The side of the earlier discard stays, since a code of 0 returns no new discarder; only the
    // code 0x33 is cleared.
    EXPECT_EQ(h.table().DiscarderSide, 1);
    EXPECT_EQ(h.scene()[0].left, before[0].left);
}

// The place comes from the hand size but the image gets the pool size, so the drawn tiles do not
// share a centre: side 1 has 494.5 + 24 = 518.5 and side 2 has 494 + 15 = 509. Changing either
// size alone shifts these expected numbers.
TEST_F(ShowDiscardTest, TheTileIsCentredByItsHandSizeAndTakesItsPoolSize) {
    struct Case {
        int side;
        float left, top, width, height;
        bool front;
    } cases[] = {
        {1, 494.5f, 351, 48, 35, true},
        {2, 494, 359, 30, 36, true},
        {3, 494.5f, 351, 48, 35, false},
    };
    for (const Case& k : cases) {
        h.Discard(k.side, 0x25);
        const test::SceneItem t = h.scene()[static_cast<size_t>(h.table().PendingDiscardImage)];
        EXPECT_FLOAT_EQ(t.left, k.left) << k.side;
        EXPECT_FLOAT_EQ(t.top, k.top) << k.side;
        EXPECT_EQ(t.width, k.width) << k.side;
        EXPECT_EQ(t.height, k.height) << k.side;
        // A tile's place is its index among the children of Pic1: the last one lies in front and 0
        // lies behind all others, where the right seat's discard goes.
        const int front = static_cast<int>(h.m().Pic1.Children().size()) - 1;
        EXPECT_EQ(t.place, k.front ? front : 0) << k.side;
        EXPECT_EQ(h.table().TileWidth[k.side], k.width) << "until the next draw";
        h.Draw((k.side + 3) % 4);
    }
}

TEST_F(ShowDiscardTest, TheNextDrawOfTheDiscarderFillsTheFreedSlot) {
    SeatRecord& top = h.seat(2);
    // The last concealed slot, worked out before the discard lowers the count from 13 to 12;
    // afterwards the same sum would give the slot before it.
    const int16_t freed = static_cast<int16_t>(top.FirstConcealed + top.ConcealedCount - 1);
    const int16_t discarded = top.Slot[freed].ImageIndex;
    h.Discard(2, 0x25);
    EXPECT_EQ(top.ConcealedCount, 12);
    EXPECT_EQ(top.Slot[freed].ImageIndex, discarded) << "kept until a draw reuses the slot";
    // Read before the draw, which takes the image at the front of the wall and puts it into the
    // freed slot.
    const int16_t next = h.table().WallFront;
    h.Draw(2);
    EXPECT_EQ(top.Slot[freed].ImageIndex, next);
    EXPECT_EQ(top.ConcealedCount, 13);
}

}  // namespace
}  // namespace tabletest
