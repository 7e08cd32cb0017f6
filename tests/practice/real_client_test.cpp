// The real client at a practice table, both on the test world's simulated clock: it logs in, is
// seated, takes a whole hand's stream and the next hand's start without its receive ring
// overflowing, and keeps the token of the last packet it took.
#include "server_fixture.h"

namespace practice_test {
namespace {

TEST(PracticeWithTheClient, TheClientTakesAWholeHandAndTheNextStartAndKeepsUp) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({test::CommandLine(w.server->Port(), "alice")});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("hand 2 starts")));
    // The last packets reach the client and it reports them taken; the client plays the hand
    // start's wall and dice before it takes the next packet.
    w.Run(60000);
    ASSERT_FALSE(client.Ended()) << "the client ended";
    EXPECT_EQ(client->net.g_bCanRecon, -1) << "welcomed";
    // Seated: the roster has stopped the keep-alive, which the game's own traffic replaces.
    EXPECT_EQ(client->table.custom[0].SeatBit, 1) << "seated";
    EXPECT_FALSE(client->main.TimerKeepAlive.Enabled());
    const int echo = (client->net.EchoToken[0] << 8) | client->net.EchoToken[1];
    EXPECT_EQ(echo, static_cast<int>(w.LinesOf("sent").size())) << "the client took every packet";
    // Every move of the client is one the server accepts.
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
}

// The lobby asks the client for a reconnect in the middle of the first hand: it logs in again,
// is back at its table, and plays the next hand there.
TEST(PracticeWithTheClient, TheLobbysReconnectMidHandBringsTheClientBackToItsTable) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({test::CommandLine(w.server->Port(), "alice")});
    ASSERT_TRUE(w.RunUntil([&] { return client->table.custom[0].ConcealedCount >= 13; }));
    lobby.PostTo(client->main.Handle(), 0x16);
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: the player logs in again")));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("received 2 2 ")));
    w.Run(20000);
    ASSERT_FALSE(client.Ended()) << "the client ended";
    for (int side = 0; side < 4; ++side) {
        const SeatRecord& seat = client->table.custom[side];
        EXPECT_LE(seat.FirstConcealed + seat.ConcealedCount, kSeatSlots) << side;
    }
    EXPECT_EQ(w.server->TableOf("alice")->Number(), 1);
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
}

}  // namespace
}  // namespace practice_test
