// The end of a hand (command 9): each seat's coin amount by view side with its sign, the two
// result lists of the side emptied, the hand no longer played, the props packets held back, the
// peer video shut down; an amount that does not fit ends the client.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "between_hands.h"
#include "props/state.h"
#include "settlement/score_form.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "video/state.h"

namespace between {
namespace {

using test::TableClient;

TEST_F(BetweenHands, EachSeatsAmountGoesToItsSideAndEmptiesItsResultLists) {
    Client& k = c();
    k.Score.Load();
    for (int list = 0; list < 8; ++list)
        k.Score.State[list].AddItem("old");
    test::SetHandPlaying(k);
    PropsOf(k).HeldPropPacketA[3] = 45;
    VideoOf(k).VideoGuards = {-1, -1, -1, 0};

    Dispatch(HandEnd(kCarolSeat, 700));
    // The first message closes the video, which lets the next hand's video steps run again.
    EXPECT_EQ(VideoOf(k).VideoGuards, (plat::CheckedArray<int16_t, 4>{0, 0, 0, -1}));
    VideoOf(k).VideoGuards[0] = -1;
    EXPECT_EQ(k.table.custom[3].HandAmount, 700);
    EXPECT_TRUE(k.Score.State[3].Items().empty());
    EXPECT_TRUE(k.Score.State[7].Items().empty());
    EXPECT_EQ(k.Score.State[0].Items().size(), 1u);
    EXPECT_EQ(k.hand.HandPlaying, 0);
    EXPECT_EQ(PropsOf(k).HoldPropPacketA, -1);
    EXPECT_EQ(PropsOf(k).HoldPropPacketB, -1);
    EXPECT_EQ(PropsOf(k).HeldPropPacketA, Packet{});

    Dispatch(HandEnd(kOwnSeat, -300));
    Dispatch(HandEnd(kBobSeat, -100));
    Dispatch(HandEnd(kAliceSeat, -300));
    EXPECT_EQ(k.table.custom[0].HandAmount, -300);
    EXPECT_EQ(k.table.custom[1].HandAmount, -100);
    EXPECT_EQ(k.table.custom[2].HandAmount, -300);
    // A repeated message overwrites its side.
    Dispatch(HandEnd(kCarolSeat, 600));
    EXPECT_EQ(k.table.custom[3].HandAmount, 600);
    for (int list = 0; list < 8; ++list)
        EXPECT_TRUE(k.Score.State[list].Items().empty()) << list;
    // Each message asks for the video to close; the video's own guard lets only the first act.
    EXPECT_EQ(VideoOf(k).VideoGuards[0], -1);
    EXPECT_FALSE(Ended());
}

TEST(HandEnd, TheAmountIsASixtyFourBitNumberThatMustFitThirtyTwoBits) {
    struct Case {
        std::array<uint8_t, 8> bytes;
        std::array<uint8_t, 2> value1;  // packet bytes 10-11
        std::optional<int32_t> stored;  // nullopt: the client ends
    };
    const Case cases[] = {
        {{5, 0, 0, 0, 0, 0, 0, 0}, {0, 1}, 5},
        {{5, 0, 0, 0, 0, 0, 0, 0}, {0, 0}, -5},
        {{0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 1}, -5},
        {{0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0}, 5},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0}, 0},
        {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, {0, 1}, 2147483647},
        {{1, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 1}, -2147483647},
        // Only the low byte of value(1) counts.
        {{5, 0, 0, 0, 0, 0, 0, 0}, {1, 0}, -5},
        {{0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 1}, std::nullopt},
        {{0, 0, 0, 0x80, 0, 0, 0, 0}, {0, 1}, std::nullopt},
        {{0, 0, 0, 0, 0, 0, 0, 1}, {0, 1}, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.bytes));
        TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        test::SetOwnSeat(t.c(), 1);
        const int restores = t.lobby.Restores();
        t.Dispatch(Cmd(CmdHandEnd)
                       .Seat(2)
                       .Bytes(kHandAmountAt, std::vector<uint8_t>(k.bytes.begin(), k.bytes.end()))
                       .Byte(10, k.value1[0])
                       .Byte(11, k.value1[1]));
        ASSERT_EQ(t.Ended(), !k.stored.has_value());
        if (k.stored) {
            EXPECT_EQ(t.c().table.custom[3].HandAmount, *k.stored);
        } else {
            EXPECT_NE(t.tc->app->EndReason().find("run-time error"), std::string::npos);
            EXPECT_EQ(t.lobby.Restores(), restores + 1);
        }
    }
}

}  // namespace
}  // namespace between
