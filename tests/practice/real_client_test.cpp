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
    // The last packets reach the client and it reports them taken.
    w.Run(20000);
    ASSERT_FALSE(client.Ended()) << "the client ended";
    EXPECT_EQ(client->net.g_bCanRecon, -1) << "welcomed";
    // Seated: the roster has stopped the keep-alive, which the game's own traffic replaces.
    EXPECT_EQ(client->table.custom[0].SeatBit, 1) << "seated";
    EXPECT_FALSE(client->main.TimerKeepAlive.Enabled());
    const int echo = (client->net.EchoToken[0] << 8) | client->net.EchoToken[1];
    EXPECT_EQ(echo, static_cast<int>(w.LinesOf("sent").size())) << "the client took every packet";
    EXPECT_TRUE(w.LinesOf("refused").empty());
}

}  // namespace
}  // namespace practice_test
