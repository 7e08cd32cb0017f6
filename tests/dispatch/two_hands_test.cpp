// Two hands at one table with a seat change between them, from the server's side: the end of
// the first hand and its board, the continue question announcing the seat change, the ready
// answer and the seat-change show, a player who leaves and one who comes, the new seating, the
// next dealer, and the second hand's end on the new seats.
#include <gtest/gtest.h>

#include <string>

#include "between_hands.h"
#include "connection/helpers.h"

namespace between {
namespace {

using test::Seconds;

TEST_F(BetweenHands, TwoHandsWithASeatChangeBetweenThem) {
    MainForm& m = c().main;
    // Hand 1 ends: the own player won 600.
    EndHand({600, -200, -200, -200});
    EXPECT_EQ(c().table.custom[0].HandAmount, 600);
    EXPECT_EQ(c().table.custom[2].HandAmount, -200);
    ASSERT_TRUE(c().Score.Visible());
    Dispatch(Continue(0).Byte(kContinueSeatChangeAt, 1).Little32(kContinueWealthAt, 60).Echo(1, 1));
    EXPECT_EQ(m.lbwealth.Caption(), "60");

    // The board's countdown runs out: the player is ready and the seat change shows.
    AdvanceSeconds(16.5);
    ASSERT_EQ(Sent(CmdContinue).size(), 1u);
    EXPECT_EQ(Sent(CmdContinue)[0].bytes, ReadyAnswer(kOwnSeat, {1, 1}));
    EXPECT_TRUE(m.ImgShuffle.Visible());
    EXPECT_EQ(c().table.custom[0].SeatBit, 0);

    // Bob leaves during the break: the running countdown is over, none starts.
    Dispatch(PlayerLeft("bob"));
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], 0);
    EXPECT_TRUE(m.Nid[1].Caption().empty());

    // The new seating: the own player on seat bit 1, carol on 8 (left), alice on 4 (top), dave
    // on 2 (right).
    const Player dave{.account = "dave",
                      .nickName = "戴夫",
                      .figure = "m5",
                      .coins = 1200,
                      .title = "平民",
                      .wealth = 70};
    Dispatch(test::RosterName(1, kMe.account));
    Dispatch(test::RosterName(2, dave.account));
    Dispatch(test::RosterName(4, kAlice.account));
    Dispatch(test::RosterName(8, kCarol.account));
    Dispatch(test::PlayerInfo(1, kMe));
    Dispatch(test::PlayerInfo(2, dave));
    Dispatch(test::PlayerInfo(4, kAlice));
    Dispatch(test::PlayerInfo(8, kCarol));
    AdvanceSeconds(3);
    ASSERT_FALSE(Ended());
    EXPECT_FALSE(m.ImgShuffle.Visible());
    const uint8_t bits[4] = {1, 8, 4, 2};
    const char* panels[4] = {"[] 我自己", "[] 卡萝", "[] 爱丽丝", "[平民] 戴夫"};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(c().table.custom[side].SeatBit, bits[side]) << side;
        EXPECT_EQ(m.Nid[side].Caption(), panels[side]) << side;
    }
    // The table's wealth is the smallest of the seats' now: dave's 70.
    EXPECT_EQ(m.lbwealth.Caption(), "70");
    EXPECT_TRUE(m.lbwealth.Visible());

    // Carol deals the second hand.
    Dispatch(Continue(2, 8).Bytes(kReconnectIdAt, {1, 2, 3, 4}));
    EXPECT_EQ(m.Zhuang.Caption(), "东");
    EXPECT_EQ(c().table.custom[1].DealerFlag, -1);
    EXPECT_EQ(c().table.custom[0].DealerFlag, 0);
    EXPECT_EQ(c().net.ReconnectId, 0x04030201);
    EXPECT_EQ(c().dispatch.PreviousTableNames[0], "carol");
    EXPECT_EQ(c().dispatch.PreviousTableNames[2], "dave");

    // Hand 2 ends on the new seats: dave won.
    EndHand({-100, -100, -100, 300});
    EXPECT_EQ(c().table.custom[3].HandAmount, 300);
    EXPECT_EQ(c().table.custom[1].HandAmount, -100);
    ASSERT_TRUE(c().Score.Visible());
    Dispatch(Continue(0).Echo(2, 2));
    AdvanceSeconds(16.5);
    ASSERT_EQ(Sent(CmdContinue).size(), 2u);
    EXPECT_EQ(Sent(CmdContinue)[1].bytes, ReadyAnswer(1, {2, 2}));
    EXPECT_FALSE(Ended());
}

}  // namespace
}  // namespace between
