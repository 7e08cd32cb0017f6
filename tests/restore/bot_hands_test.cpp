// The practice engine's four bots play hand after hand, and the client follows: a spectator
// seated at a turn of the first hand and watching on, and a player whose table is restored at a
// turn of every hand and who plays its seat on. After every command the client's table holds the
// engine's melds and counts, and nothing ends the client; between them the hands hold every
// claim on every side.
#include <gtest/gtest.h>

#include "restore/bot_hands.h"

namespace restoretest {
namespace {

// Tables of ten hands each.
constexpr uint64_t kSeeds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr int kHandsPerTable = 10;

// Every claim the practice table announces, on every side.
void ExpectEveryClaimOnEverySide(const std::set<std::pair<int, int>>& claims) {
    for (int side = 0; side < 4; ++side)
        for (int action :
             {ClaimTing, ClaimPeng, ClaimExposedGang, ClaimConcealedGang, ClaimAddedGang, ClaimHu})
            EXPECT_TRUE(claims.count({side, action})) << "side " << side << " action " << action;
}

// A turn of the coming hand, from the table's seed.
int JoinTurn(const BotHands& table, uint64_t seed, int hand) {
    const int turns = table.TurnsOfNextHand();
    return turns <= 1 ? 0
                      : static_cast<int>((seed * 7919 + static_cast<uint64_t>(hand) * 104729) %
                                         static_cast<uint64_t>(turns));
}

// Ten hands at each table, the client of `mode` following them; the claims seen are added up.
void PlayTables(Seat mode) {
    std::set<std::pair<int, int>> claims;
    int hands = 0;
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A spectator watches each table from another seat.
        const int watched = static_cast<int>(seed % 4);
        test::TableClient client(mode == Seat::Playing
                                     ? test::TableOptions{.stage = test::Stage::Welcomed}
                                     : test::TableOptions{.stage = test::Stage::Welcomed,
                                                          .account = "watcher",
                                                          .commandLine = [watched](int port) {
                                                              return "watcher$watch$127.0.0.1$" +
                                                                     std::to_string(port) +
                                                                     "$练习桌$" +
                                                                     std::to_string(100 + watched);
                                                          }});
        ASSERT_TRUE(client.connected);
        BotHands table(client, mode, seed);
        for (int hand = 0; hand < kHandsPerTable; ++hand) {
            SCOPED_TRACE("hand " + std::to_string(hand));
            ASSERT_TRUE(table.PlayHand(JoinTurn(table, seed, hand)));
        }
        claims.insert(table.claims.begin(), table.claims.end());
        hands += table.hands;
    }
    EXPECT_GE(hands, 300);
    ExpectEveryClaimOnEverySide(claims);
}

TEST(BotHands, ASpectatorFollowsEveryHandFromItsSeating) {
    PlayTables(Seat::Watching);
}

TEST(BotHands, APlayerRestoredAtATurnOfEachHandPlaysOn) {
    PlayTables(Seat::Playing);
}

}  // namespace
}  // namespace restoretest
