// The roster: four command-3 messages name the players of a table; the fourth gives each view
// side its seat bit and name. Every roster message starts a fresh history of hands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "dispatch/state.h"
#include "settlement/hero_form.h"
#include "settlement/state.h"
#include "support/recording_plugin.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "window/main_form.h"

namespace {

using test::RosterName;
using test::TableClient;
using test::TableTest;

using Roster = TableTest;

// Seat n has bit 1 << n, and side s of a player on seat own shows seat (own - s) modulo 4. With
// own = 2, side 1 is seat 1 and must hold bit 2, while side 3 wraps round to seat 3 with bit 8.
TEST(RosterTables, TheFourthMessageSeatsEverySideRelativeToTheOwnSeat) {
    // By the own seat index: the seat bits of sides 0-3.
    const std::array<uint8_t, 4> expected[] = {
        {1, 8, 4, 2}, {2, 1, 8, 4}, {4, 2, 1, 8}, {8, 4, 2, 1}};
    for (int own = 0; own < 4; ++own) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        for (int seat = 0; seat < 4; ++seat) {
            t.Send(RosterName(static_cast<uint8_t>(1 << seat),
                              seat == own ? "player1" : "p" + std::to_string(seat)));
        }
        // The seats are read only after these ticks, which give the client time to work through
        // the four messages sent.
        t.AdvanceTicks(10);
        for (int side = 0; side < 4; ++side) {
            const SeatRecord& r = t.c().table.custom[side];
            EXPECT_EQ(r.SeatBit, expected[own][static_cast<size_t>(side)]) << own << " " << side;
            // BitIndex turns the bit back into the seat number the name was built from, so bit 8
            // must come with "p3".
            EXPECT_EQ(r.name, side == 0 ? "player1" : "p" + std::to_string(BitIndex(r.SeatBit)));
        }
    }
}

// None of x0 to x3 is the own account, so no side can be worked out: side 2 keeps its earlier bit
// and name, and side 0 stays at 0.
TEST_F(Roster, WithoutTheOwnNameTheSeatsOfThePreviousTableStay) {
    test::SetSeatBit(c(), 2, 8);
    test::NameSeat(c(), 2, "earlier");
    for (int seat = 0; seat < 4; ++seat)
        Dispatch(RosterName(static_cast<uint8_t>(1 << seat), "x" + std::to_string(seat)));
    EXPECT_EQ(c().table.custom[2].SeatBit, 8);
    EXPECT_EQ(c().table.custom[2].name, "earlier");
    EXPECT_EQ(c().table.custom[0].SeatBit, 0);
}

TEST_F(Roster, EveryMessageStartsAFreshHistoryButOnlyTheFourthAssignsSeats) {
    const std::filesystem::path history = Home() / "info.wq";
    for (int seat = 0; seat < 3; ++seat) {
        // The state is dirtied again on each pass, so every message has to clear it by itself. The
        // temporary stream closes at the end of this statement, so the file is complete before the
        // message arrives.
        std::ofstream(history) << "[juNum:1]\n";
        test::SetSessionScore(c(), 1, 7);
        c().Hero.Num.AddItem("1");
        c().Hero.Grade[2].AddItem("+5");
        m().OK[seat].SetVisible(true);
        test::SetHandNumber(c(), 3);
        Dispatch(RosterName(static_cast<uint8_t>(1 << seat), seat == 2 ? "player1" : "x"));
        EXPECT_FALSE(std::filesystem::exists(history)) << seat;
        EXPECT_EQ(c().settle.SessionScore[1], 0) << seat;
        EXPECT_EQ(c().Hero.Num.ListCount(), 0) << seat;
        EXPECT_EQ(c().Hero.Grade[2].ListCount(), 0) << seat;
        EXPECT_FALSE(m().OK[seat].Visible()) << seat;
        EXPECT_EQ(c().hand.juNum, 0) << seat;
        // This flag is -1 from the first message on, so it does not tell whether the seats have
        // been assigned.
        EXPECT_EQ(c().roster.RosterComplete, -1) << seat;
        EXPECT_EQ(c().table.custom[0].SeatBit, 0) << seat;
    }
    Dispatch(RosterName(8, "y"));
    // The own name came third, with bit 1 << 2 = 4, but side 0 receives it only now.
    EXPECT_EQ(c().table.custom[0].SeatBit, 4);
}

TEST_F(Roster, NamesAreReadToTheirFirstZeroByteOrSixteenBytes) {
    const std::string sixteen = "abcdefghijklmnop";
    // Byte 32 is the first one past a full name of sixteen bytes, and byte 17 below follows the
    // zero that ends an empty name; neither may show up in the result.
    Dispatch(RosterName(1, sixteen).Byte(32, 'q'));
    Dispatch(RosterName(2, "").Byte(17, 'z'));
    EXPECT_EQ(c().table.RosterNames[0], sixteen);
    EXPECT_EQ(c().table.RosterNames[1], "");
}

TEST(RosterTables, TheFourthMessageTellsARunningPluginToForgetTheOtherPlayers) {
    for (int16_t state : {-1, 0, 1, 2}) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        test::RecordingPlugin& plugin = test::InstallPlugin(t.c(), state);
        // No name here is the own account, so the plugin's calls do not depend on finding the own
        // seat.
        for (int seat = 0; seat < 4; ++seat)
            t.Send(RosterName(static_cast<uint8_t>(1 << seat), "p"));
        t.AdvanceTicks(10);
        std::vector<std::string> expected;
        // Only a positive state counts as running; for -1 and 0 the list stays empty and no call
        // at all may be recorded.
        if (state > 0) expected = {"ClearUser 1", "ClearUser 2", "ClearUser 3"};
        EXPECT_EQ(plugin.calls, expected) << state;
    }
}

TEST(RosterTables, StopsTheKeepAliveExceptForASpectator) {
    for (int16_t spectator : {0, -1}) {
        TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        test::SetSpectating(t.c(), spectator != 0);
        // Without this check the case of a player would also pass if the timer had never run.
        ASSERT_TRUE(t.m().TimerKeepAlive.Enabled());
        t.Dispatch(RosterName(1, "p"));
        EXPECT_EQ(t.m().TimerKeepAlive.Enabled(), spectator != 0);
    }
}

TEST_F(Roster, ARosterAfterAClosedSeriesCountsOnFromFive) {
    test::MarkTablePrepared(c());  // no reset is due, which would count from 0
    // A completed seating series leaves the count at 5; the next roster message raises it to 6 and
    // opens the series again.
    test::SetSeatPacketCount(c(), 5);
    Dispatch(RosterName(1, "p"));
    EXPECT_EQ(c().roster.SeatPacketCount, 6);
    EXPECT_EQ(c().dispatch.RosterSeriesOpen, -1);
}

}  // namespace
