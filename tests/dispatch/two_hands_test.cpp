// Two hands at one table with a seat change between them, from the server's side: the end of
// the first hand and its board, the continue question announcing the seat change, the ready
// answer and the seat-change show, a player who leaves and one who comes, the new seating, the
// next dealer, and the second hand's end on the new seats.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "between_hands.h"
#include "connection/lobby_link.h"
#include "connection/packet_format.h"
#include "connection/roster_state.h"
#include "settlement/score_form.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "window/anigif/frame_strip.h"
#include "window/main_form.h"

namespace between {
namespace {

using test::Seconds;

// The own tiles of a deal, in the order dealt; the other seats' tiles are not known.
constexpr std::array<int16_t, 14> kOwnDeal = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                              0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27};

int SideOf(Client& c, uint8_t bit) {
    for (int side = 0; side < 4; ++side)
        if (c.table.custom[side].SeatBit == bit) return side;
    return -1;
}

// The start of a hand as the server plays it to the seats as they are: the dealer and the
// dice, the deal from the dealer round the table, then a round of turns from the dealer in
// which each seat discards once, the own seat by a click on its last tile.
void PlayHandStart(test::TableClient& t, uint8_t dealer) {
    Client& c = t.c();
    const int first = SideOf(c, dealer);
    ASSERT_GE(first, 0);
    auto bit = [&](int side) { return c.table.custom[side].SeatBit; };
    auto draw = [&](int side, int16_t code) {
        t.Dispatch(Cmd(CmdDrawTile).Seat(bit(side)).Values({0, 0, 0, code}));
    };
    t.Dispatch(Cmd(CmdHandStart).Seat(dealer).Values({3, 4, 2, 5}));
    size_t next = 0;
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 4; ++k) {
            const int side = (first + 4 - k) % 4;
            std::array<int16_t, 4> codes{};
            if (side == 0)
                for (auto& code : codes)
                    code = kOwnDeal[next++];
            t.Dispatch(Cmd(CmdDealTiles).Seat(bit(side)).Values(codes));
        }
    for (int k = 0; k < 4; ++k) {
        const int side = (first + 4 - k) % 4;
        draw(side, side == 0 ? kOwnDeal[next++] : 0);
    }
    draw(first, first == 0 ? kOwnDeal[next] : 0);
    EXPECT_EQ(c.table.custom[first].ConcealedCount, 14);

    for (int k = 0; k < 4; ++k) {
        const int side = (first + 4 - k) % 4;
        if (k > 0) draw(side, 0x31);
        t.Dispatch(Cmd(CmdTurn).Seat(bit(side)).Values({0, 0, 0, 0}).Byte(100, 10));
        int16_t code = 0x29;
        if (side == 0) {
            const SeatRecord& own = c.table.custom[0];
            const TileSlot last = own.Slot[own.FirstConcealed + own.ConcealedCount - 1];
            code = last.Code;
            c.main.MJ_Image[last.ImageIndex].FireMouseDown(plat::kLeftButton, 0, 0, 0);
            t.AdvanceTicks(4);
            const auto discards = t.Sent(CmdDiscard);
            ASSERT_FALSE(discards.empty());
            EXPECT_EQ(discards.back().rec.value[3], code | 0x4000);
        }
        t.Dispatch(Cmd(CmdDiscard).Seat(bit(side)).Values({0, 0, 0, code}));
    }
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(c.table.custom[side].ConcealedCount, 13) << side;
}

TEST_F(BetweenHands, TwoHandsWithASeatChangeBetweenThem) {
    MainForm& m = c().main;
    // Hand 1: the own player deals and wins 600.
    PlayHandStart(*this, kOwnSeat);
    const size_t discards = Sent(CmdDiscard).size();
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
    EXPECT_EQ(c().roster.PreviousTableNames[0], "carol");
    EXPECT_EQ(c().roster.PreviousTableNames[2], "dave");

    // Hand 2 is dealt and played on the new seats; dealer, wealth and panels stay as set.
    PlayHandStart(*this, 8);
    EXPECT_EQ(Sent(CmdDiscard).size(), discards + 1);
    EXPECT_EQ(Sent(CmdDiscard).back().rec.seat, 1);
    EXPECT_EQ(m.Zhuang.Caption(), "东");
    EXPECT_EQ(c().table.custom[1].DealerFlag, -1);
    EXPECT_EQ(c().table.custom[0].DealerFlag, 0);
    EXPECT_EQ(m.lbwealth.Caption(), "70");
    EXPECT_TRUE(m.lbwealth.Visible());
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(m.Nid[side].Caption(), panels[side]) << side;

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

// Every seat's row lies within its slots.
void ExpectRowsInRange(Client& c) {
    for (int side = 0; side < 4; ++side) {
        const SeatRecord& seat = c.table.custom[side];
        EXPECT_GE(seat.FirstConcealed, 0) << side;
        EXPECT_LE(seat.FirstConcealed + seat.ConcealedCount, kSeatSlots) << side;
    }
}

// The lobby asks for a reconnect in the middle of a hand (as after a drop): the client logs in
// anew, the server seats it at a new table and deals; the new hand starts from an empty table.
TEST_F(BetweenHands, TheLobbysReconnectMidHandLeadsToANewTableThatPlaysOn) {
    PlayHandStart(*this, kOwnSeat);
    LobbySays(LobbyMsgReconnect);
    ASSERT_TRUE(world.RunUntil(
        [&] { return server.ConnectionCount() == 2 && conn().Received().size() >= 272; }));
    ASSERT_EQ(Sent()[0].rec.cmd, CmdLogin);
    Dispatch(Cmd(CmdLogin).Values({3, 8, 0, 1}));

    // The new table: the own player on seat bit 1, dave on 2 (right), alice on 4, carol on 8.
    Dispatch(test::PlayerInfo(15, kMe));
    Dispatch(test::RosterName(1, kMe.account));
    Dispatch(test::RosterName(2, test::seated::kDave.account));
    Dispatch(test::RosterName(4, kAlice.account));
    Dispatch(test::RosterName(8, kCarol.account));
    Dispatch(test::PlayerInfo(1, kMe));
    Dispatch(test::PlayerInfo(2, test::seated::kDave));
    Dispatch(test::PlayerInfo(4, kAlice));
    Dispatch(test::PlayerInfo(8, kCarol));
    AdvanceSeconds(3);
    const uint8_t bits[4] = {1, 8, 4, 2};
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(c().table.custom[side].SeatBit, bits[side]) << side;

    // The own player deals at the new table, and every seat plays a turn.
    PlayHandStart(*this, 1);
    ASSERT_FALSE(Ended());
    EXPECT_EQ(c().hand.juNum, 1);
    ExpectRowsInRange(c());
}

// A hand starts while the seats still hold the last one (its end was lost with the connection):
// it is dealt on an empty table.
TEST_F(BetweenHands, AHandStartOnSeatsThatStillHoldAHandDealsOnAnEmptyTable) {
    PlayHandStart(*this, kOwnSeat);
    PlayHandStart(*this, kBobSeat);
    ASSERT_FALSE(Ended());
    ExpectRowsInRange(c());
    EXPECT_EQ(c().table.custom[1].DealerFlag, -1);
    EXPECT_EQ(c().table.custom[0].DealerFlag, 0);
}

}  // namespace
}  // namespace between
