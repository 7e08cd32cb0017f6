// A whole hand at the table as the server's commands play it: flowers replaced on two sides, a
// peng by another seat and one by the own seat, a hu on a discard with its animation, and the
// reveal of every hand; nothing may fail on the way, at either screen scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "hand_driver.h"
#include "table/announced_hu.h"
#include "table/state.h"
#include "window/main_form.h"

namespace tabletest {
namespace {

class ScriptedHand : public ::testing::TestWithParam<Scale> {};

TEST_P(ScriptedHand, FlowersPengsAndAHuPlayToTheReveal) {
    Hand h(GetParam().width, GetParam().height);
    h.StartHand(0);
    h.DealAll(0, kFlowerHand);
    h.GiveVoices();

    // The own flowers and the dragon, one after the other, and a flower of the left seat.
    h.forgetSounds();
    h.FlowerReplaced(0, 0x01, 0x26);
    h.FlowerReplaced(0, 0x02, 0x84);
    h.FlowerReplaced(0, 0x15, 0x89);
    h.FlowerReplaced(1, 0x07, 0, true);
    EXPECT_EQ(h.table().FlowerCount[0], 3);
    EXPECT_EQ(h.table().FlowerCount[1], 1);
    const std::string flower = h.Voice(0, "08.wav");
    EXPECT_EQ(h.sounds(), (std::vector<std::string>{flower, flower, flower, h.Voice(1, "08.wav")}));
    ASSERT_EQ(h.seat(0).ConcealedCount, 14);

    // The own discard taken by the right seat, which lets 5万 go for the own peng.
    h.OwnDiscard(0x46);
    h.forgetSounds();
    h.Claim(3, ClaimPeng, {0x46, 0x46, 0x46});
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(3, "02.wav")});
    EXPECT_EQ(h.seat(3).ConcealedCount, 11);
    h.Discard(3, 0x45);
    h.StageOwnPeng(0x45);
    h.Claim(0, ClaimPeng, {0x45, 0x45, 0x45});
    EXPECT_EQ(h.seat(0).ConcealedCount, 11);
    EXPECT_EQ(h.table().PengList.Count, 2);

    // The own discard wins for the top seat: the bun, then the reveal of every hand.
    h.OwnDiscard(0x14);
    h.forgetSounds();
    h.Hu(2, 0, 0, 0x80);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{h.Voice(2, "09.wav")});
    EXPECT_TRUE(h.m().Words.Visible());
    EXPECT_EQ(h.table().WinnerSide, 2);
    EXPECT_EQ(h.m().bombPlayer.Action(), 1);
    const int16_t discard = h.table().PendingDiscardImage;
    const std::array<int16_t, 13> hidden = {0x11, 0x12, 0x13, 0x21, 0x22, 0x24, 0x41,
                                            0x42, 0x43, 0x85, 0x86, 0x87, 0x88};
    std::array<int, 4> counts{};
    for (int side = 1; side <= 3; ++side) {
        const int count = counts[static_cast<size_t>(side)] = h.seat(side).ConcealedCount;
        for (int i = 0; i < count; i += 4) {
            std::array<int16_t, 4> values{};
            for (int k = 0; k < 4 && i + k < count; ++k)
                values[static_cast<size_t>(3 - k)] = hidden[static_cast<size_t>(i + k)];
            h.Reveal(side, values);
        }
    }
    h.t.AdvanceTicks(80);
    EXPECT_EQ(h.m().bombPlayer.Action(), 0);

    const auto scene = h.scene();
    for (int side = 1; side <= 3; ++side) {
        const SeatRecord& seat = h.seat(side);
        const int count = counts[static_cast<size_t>(side)];
        for (int j = seat.FirstConcealed; j < seat.FirstConcealed + count; ++j) {
            const test::SceneItem& tile = scene[static_cast<size_t>(seat.Slot[j].ImageIndex)];
            EXPECT_EQ(tile.picture, h.picture(TilePicture(side, seat.Slot[j].Code))) << tile;
        }
    }
    EXPECT_EQ(scene[static_cast<size_t>(discard)].picture, h.picture(TilePicture(2, 0x14)));
    EXPECT_FALSE(h.t.tc->Ended());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScriptedHand, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tabletest
