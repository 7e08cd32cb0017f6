// Two players of one table in one test world: each client holds its own single-instance lock,
// logs in on its own connection to the one game server, and hears only what is sent to it.
#include <gtest/gtest.h>

#include "connection/lobby_link.h"
#include "support/staging.h"
#include "support/table_client.h"

namespace {

using test::Cmd;
using test::Stage;
using test::TableClient;

TEST(TwoClients, ShareOneWorldEachWithItsOwnConnection) {
    TableClient alice({.stage = Stage::Welcomed, .account = "alice"});
    ASSERT_TRUE(alice.connected);
    TableClient bob(alice, {.stage = Stage::Welcomed, .account = "bob"});
    ASSERT_TRUE(bob.connected);
    EXPECT_FALSE(alice.Ended());
    EXPECT_FALSE(bob.Ended());
    EXPECT_NE(alice.m().Handle(), bob.m().Handle());
    ASSERT_EQ(alice.server.ConnectionCount(), 2u);
    EXPECT_EQ(&alice.lobby, &bob.lobby);
    EXPECT_EQ(alice.lobby.CountPosted(LobbyMsgEntered), 4);  // each: the log-in and the welcome

    // Each log-in carries its own account, on its own connection.
    ASSERT_EQ(alice.Sent(CmdLogin).size(), 1u);
    ASSERT_EQ(bob.Sent(CmdLogin).size(), 1u);
    EXPECT_NE(&alice.conn(), &bob.conn());
    EXPECT_EQ(bob.c().net.AccountName, "bob");

    // A chat line for one of them reaches that one only.
    alice.Send(Cmd(CmdChat).Seat(2).ChatText("给alice"));
    alice.AdvanceTicks(4);
    ASSERT_EQ(alice.c().Talk.Text1.ListCount(), 1);
    EXPECT_EQ(alice.c().Talk.Text1.List(0), " 给alice");
    EXPECT_EQ(bob.c().Talk.Text1.ListCount(), 0);

    // Both keep their connections alive, each with its own seat.
    test::SetOwnSeat(alice.c(), 1);
    test::SetOwnSeat(bob.c(), 2);
    // Five seconds after the later welcome, and the send slot's tick.
    alice.world.Advance(test::Seconds(5) + test::Ticks(2));
    ASSERT_EQ(alice.Sent(CmdKeepAlive).size(), 1u);
    ASSERT_EQ(bob.Sent(CmdKeepAlive).size(), 1u);
    EXPECT_EQ(alice.Sent(CmdKeepAlive)[0].rec.seat, 1);
    EXPECT_EQ(bob.Sent(CmdKeepAlive)[0].rec.seat, 2);

    // One leaves the table; the other plays on.
    alice.LobbySays(LobbyMsgIdle);
    EXPECT_EQ(alice.m().Winsock1.State(), plat::Winsock::kClosed);
    EXPECT_EQ(bob.m().Winsock1.State(), plat::Winsock::kConnected);
    bob.world.Advance(test::Seconds(5) + test::Ticks(2));
    EXPECT_EQ(bob.Sent(CmdKeepAlive).size(), 2u);
    EXPECT_EQ(alice.Sent(CmdKeepAlive).size(), 1u);
    EXPECT_FALSE(bob.Ended());
}

}  // namespace
