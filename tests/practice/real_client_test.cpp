// The real client at a practice table, both on the test world's simulated clock: it logs in, is
// seated, takes a whole hand's stream and the next hand's start without its receive ring
// overflowing, and keeps the token of the last packet it took; played by its countdown move, it
// plays a hand with every kind of claim to the next hand's start.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "connection/flags.h"
#include "connection/seat_bits.h"
#include "connection/state.h"
#include "restore/state.h"
#include "server_fixture.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/process.h"
#include "support/scene.h"
#include "support/tcp_relay.h"
#include "table/hand_state.h"
#include "table/places.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "window/main_form.h"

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

// A whole hand of a seed that holds every claim, the client played by its own countdown move:
// flowers, a peng, an exposed and an added gang and a hu, then the settlement, the ready answer
// and the next hand's start. The server takes every automatic move in its time: none is refused
// and the server never moves for the player.
TEST(PracticeWithTheClient, AWholeHandWithEveryClaimToTheNextStartPlayedByTheCountdown) {
    ServerWorld w(Fast(12));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({test::CommandLine(w.server->Port(), "alice")});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 1 ends")));
    // Lines that begin with a text.
    auto begins = [&w](const std::string& start) {
        return std::count_if(w.lines.begin(), w.lines.end(),
                             [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    auto claimed = [&w](const std::string& what) {
        return std::any_of(w.lines.begin(), w.lines.end(), [&](const std::string& l) {
            return l.rfind("table 1: seat ", 0) == 0 &&
                   l.find(" claims " + what + " ") != std::string::npos;
        });
    };
    EXPECT_GT(begins("sent 1 8"), 0) << "flowers";
    EXPECT_TRUE(claimed("peng"));
    EXPECT_TRUE(claimed("gang"));
    EXPECT_TRUE(claimed("added gang"));
    EXPECT_TRUE(claimed("hu"));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    EXPECT_GT(begins("received 1 2 "), 0) << "the client's discards";
    EXPECT_GT(begins("received 1 7 "), 0) << "the client's passes";
    EXPECT_GT(begins("received 1 16 "), 0) << "the client's ready answer";
    EXPECT_FALSE(w.Logged("table 1: seat 0 did not answer"));
    EXPECT_FALSE(w.Logged("table 1: the player did not answer"));
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
    EXPECT_TRUE(std::filesystem::exists(client.home->Path() / "info.wq")) << "the result kept";
    EXPECT_FALSE(client.Ended());
}

// A bot's hu on a discard decides the claim offer the player holds on it, which no claim of the
// player's could beat: the client's countdown runs on through the hu and passes before the
// settlement stops it, and the server lets that pass go instead of refusing it.
TEST(PracticeWithTheClient, APassAfterABotsHuHasDecidedTheOfferIsLetGo) {
    ServerWorld w(Fast(8));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({test::CommandLine(w.server->Port(), "alice")});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    EXPECT_TRUE(w.Logged("table 1: the player's claim 1 answers an offer decided without it"));
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
    EXPECT_FALSE(client.Ended());
}

// The lobby asks the client for a reconnect in the middle of the first hand, in the last second of
// the player's clock: it logs in again and is back at its table. The interrupted hand is over for
// it: its countdown makes no move on the new connection, the bots finish the hand, and the table
// is clean as soon as the next hand's ready round seats the player again; it plays the next hand
// there.
TEST(PracticeWithTheClient, TheLobbysReconnectMidHandBringsTheClientBackToAClearTable) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({test::CommandLine(w.server->Port(), "alice")});
    const Client& c = *client;
    // The last second of the player's clock.
    ASSERT_TRUE(w.RunUntil([&] {
        return IsOn(c.turn.OwnTurnCountdown) && IsOn(c.net.TickFlag[SlotActionCountdown]) &&
               c.turn.ActionCountdown == 1;
    }));
    lobby.PostTo(client->main.Handle(), 0x16);
    const plat::Millis asked = w.loop.Now();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: the player logs in again")));
    auto tilesShown = [&] {
        int shown = 0;
        for (int v = 0; v < kTileImages; ++v)
            shown += c.main.MJ_Image[v].Visible() ? 1 : 0;
        return shown;
    };
    ASSERT_TRUE(w.RunUntil([&] { return tilesShown() == 0; }, 3000)) << tilesShown();
    EXPECT_LT(w.loop.Now() - asked, 3000);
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

namespace practice_test {
namespace {

// The own concealed tiles hold the game's, in whatever order.
void ExpectOwnTiles(const SeatRecord& row, const practice::SeatState& s) {
    std::multiset<int> own, held;
    for (int i = 0; i < row.ConcealedCount; ++i)
        own.insert(row.Slot[row.FirstConcealed + i].Code);
    for (Tile tile : s.concealed)
        held.insert(tile);
    EXPECT_EQ(own, held);
}

// The connection drops in the middle of the first hand and the client wins it back: the server
// restores its table from the game at the next turn, and the restored table is the game's; the
// client then plays the hand to its end and the next one starts.
TEST(PracticeWithTheClient, AClientRestoredMidHandHoldsTheGamesTableAndPlaysOn) {
    practice::ServerOptions o = Fast(12);
    // At a human pace the bots have not moved yet when the client has laid the snapshot.
    o.fast = false;
    o.dropAtDiscard = 12;
    ServerWorld w(o);
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({test::CommandLine(w.server->Port(), "alice")});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: the test hook drops the player's connection")));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: the player's table is restored")));
    ASSERT_TRUE(w.RunUntil([&] { return client->restore.TableLive; }));

    const practice::Table& game = w.server->TableOf("alice")->Game();
    const Client& c = *client;
    const int remaining = game.TheWall().Remaining();
    ASSERT_TRUE(w.Logged("restored, " + std::to_string(remaining) + " tiles in the wall"))
        << "the game moved on before the check";
    std::array<bool, practice::kSeats> restoredMelds{};
    for (int seat = 0; seat < practice::kSeats; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        const practice::SeatState& s = game.Seat(seat);
        const int side = RelativeSide(c.table.custom[0].SeatBit, practice::SeatBit(seat));
        const SeatRecord& row = c.table.custom[side];
        EXPECT_EQ(row.ConcealedCount, static_cast<int>(s.concealed.size()));
        // A seat's next meld takes the three slots after its restored ones.
        restoredMelds[seat] = !s.melds.empty();
        EXPECT_EQ(row.MeldCursor, (side == 0 ? 3 : 4) + 3 * static_cast<int>(s.melds.size()) +
                                      (restoredMelds[seat] ? 2 : 0));
        EXPECT_EQ(row.FlowerAreaCount, std::count(s.flowers.begin(), s.flowers.end(), 0x15));
        // The own tiles, sorted as a live hand is.
        if (side == 0) ExpectOwnTiles(row, s);
    }
    // The standing wall holds the tiles left.
    int standing = 0;
    for (int v = c.table.WallFront;; v = (v + 1) % kTileImages) {
        standing += c.main.MJ_Image[v].Visible() ? 1 : 0;
        if (v == (c.table.WallBack + 1) % kTileImages) break;
    }
    EXPECT_EQ(standing, remaining);
    EXPECT_EQ(c.hand.GameRunning, -1);

    // Then at each of the player's turns to the hand's end, once the client has taken the turn:
    // the seats' tiles and the standing wall are the game's, as a client that followed the hand
    // live holds them.
    const practice::TableHost& host = *w.server->TableOf("alice");
    auto onOwnTurn = [&] {
        return game.CurrentPhase() == practice::Phase::Turn && game.Active() == 0 &&
               host.Player() != nullptr && host.Player()->Waiting() == 0 &&
               IsOn(c.turn.OwnTurnCountdown) && IsOn(c.table.ClaimOffered);
    };
    const std::string ends = "table 1: hand 1 ends";
    int turns = 0;
    for (;;) {
        ASSERT_TRUE(w.RunUntil([&] { return w.Logged(ends) || onOwnTurn(); }));
        if (w.Logged(ends)) break;
        SCOPED_TRACE("turn " + std::to_string(turns));
        ++turns;
        for (int seat = 0; seat < practice::kSeats; ++seat) {
            const practice::SeatState& s = game.Seat(seat);
            const int side = RelativeSide(c.table.custom[0].SeatBit, practice::SeatBit(seat));
            const SeatRecord& row = c.table.custom[side];
            EXPECT_EQ(row.ConcealedCount, static_cast<int>(s.concealed.size())) << seat;
            EXPECT_EQ(row.MeldCursor, (side == 0 ? 3 : 4) + 3 * static_cast<int>(s.melds.size()) +
                                          (restoredMelds[seat] ? 2 : 0))
                << seat;
            // The own tiles are the game's: each countdown move let go of the tile it named.
            if (side == 0) ExpectOwnTiles(row, s);
        }
        // The standing wall: the images lying face down in their places of the wall.
        const auto tiles = test::TileScene(c);
        std::set<std::string> backs;
        for (int side = 0; side < 4; ++side)
            backs.insert(test::TilePictureLabel(c, LyingBack(side)));
        int stands = 0;
        for (int v = 0; v < kTileImages; ++v) {
            const test::SceneItem& tile = tiles[static_cast<size_t>(v)];
            const TablePlace at = WallImagePlace(v, ScaleOf(c));
            stands += tile.visible && backs.count(tile.picture) != 0 && tile.left == at.left &&
                      tile.top == at.top;
        }
        EXPECT_EQ(stands, game.TheWall().Remaining());
        ASSERT_TRUE(w.RunUntil([&] { return w.Logged(ends) || !onOwnTurn(); }));
    }
    EXPECT_GT(turns, 0) << "the player had turns after the restore";

    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 1 ends")));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    w.Run(5000);
    ASSERT_FALSE(client.Ended()) << "the client ended";
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
}

}  // namespace
}  // namespace practice_test

namespace practice_test {
namespace {

// A spectator's log-in at a server without tables: a table of four bots, watched from the
// second seat. The client is seated at the first turn, follows the hand to its board and the
// next hand's start, and sends nothing but its log-in and keep-alives.
TEST(PracticeWithTheClient, ASpectatorWatchesAFourBotTableToTheNextHand) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    const std::string line =
        "watcher$watch$127.0.0.1$" + std::to_string(w.server->Port()) + "$练习桌$2";
    test::TestClient& client = w.world.Start({line});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a spectator is seated")));
    ASSERT_TRUE(w.RunUntil([&] { return client->restore.TableLive; }));
    EXPECT_EQ(client->table.custom[0].SeatBit, 4) << "the bot of seat 2";
    EXPECT_EQ(client->table.custom[0].name, "bot2");
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 1 ends")));
    ASSERT_TRUE(w.RunUntil([&] { return client->Score.Visible(); }));
    for (int side = 0; side < 4; ++side)
        EXPECT_FALSE(client->Score.ID[side].Caption().empty()) << side;
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    w.Run(5000);
    ASSERT_FALSE(client.Ended()) << client.app->EndReason();
    for (const std::string& l : w.LinesOf("received"))
        EXPECT_TRUE(l.rfind("received 1 18 ", 0) == 0 || l.rfind("received 1 24 ", 0) == 0) << l;
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
}

}  // namespace
}  // namespace practice_test

namespace practice_test {
namespace {

// A client's figures of the four seats by account: the coin labels, or the first line of each
// seat's column on the result board (its coins before the hand).
using SeatTexts = std::map<std::string, std::string>;
SeatTexts CoinLabels(const Client& c) {
    SeatTexts out;
    for (int side = 0; side < 4; ++side)
        out[c.table.custom[side].name] = c.main.Cash[side].Caption();
    return out;
}
SeatTexts BoardsFirstLines(const Client& c) {
    SeatTexts out;
    for (int side = 0; side < 4; ++side) {
        const std::vector<std::string>& lines = c.Score.State[side].Items();
        out[c.table.custom[side].name] = lines.empty() ? "" : lines.front();
    }
    return out;
}

// The player's connection drops in the middle of the first hand and comes back only once the
// hand has ended: back, the client holds every seat's coins as a spectator of the table does,
// and the next hand's result board starts from them.
TEST(PracticeWithTheClient, APlayerBackAfterAHandsEndHoldsTheCoinsASpectatorSees) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TcpRelay relay(w.loop, w.server->Port());
    test::TestClient& player = w.world.Start({test::CommandLine(relay.Port(), "alice")});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 1 starts")));
    test::TestClient& watcher = w.world.Start(
        {"watcher$watch:1$127.0.0.1$" + std::to_string(w.server->Port()) + "$练习桌$2"});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a spectator is seated")));
    const practice::TableHost& table = *w.server->TableOf("alice");
    ASSERT_TRUE(w.RunUntil([&] { return table.Game().TheWall().Remaining() < 70; }));
    relay.StopListening();
    relay.Cut();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 1 ends")));
    ASSERT_TRUE(relay.ListenAgain());
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: the player is back")));
    ASSERT_FALSE(player.Ended()) << player.app->EndReason();

    // Back, with the table restored in the next hand: the coin labels are the spectator's, who
    // has seen the first hand to its board.
    ASSERT_TRUE(w.RunUntil(
        [&] { return player->restore.TableLive && watcher->Hero.Num.Items().size() == 1; }));
    const SeatTexts coins = CoinLabels(*watcher);
    EXPECT_EQ(CoinLabels(*player), coins);
    EXPECT_NE(coins.at("alice"), "20000金币") << "the first hand moved the player's coins";
    // The boards of that hand (the player's first, the spectator's second) start from them.
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 ends")));
    ASSERT_TRUE(w.RunUntil([&] {
        return player->Hero.Num.Items().size() == 1 && watcher->Hero.Num.Items().size() == 2;
    }));
    const SeatTexts firstLines = BoardsFirstLines(*watcher);
    EXPECT_EQ(BoardsFirstLines(*player), firstLines);
    for (const auto& [account, label] : coins)
        EXPECT_EQ(firstLines.at(account), "   初始：" + label.substr(0, label.find("金币")))
            << account;
    EXPECT_EQ(CoinLabels(*player), CoinLabels(*watcher));
    EXPECT_FALSE(player.Ended() || watcher.Ended());
    // (The two clients share the world's clock, and each blocking pause of the spectator's stops
    // the player's countdown too: the server may make some of the player's moves and refuse the
    // late answers, which changes nothing that is compared here.)
}

// The connection drops in the last second of the player's own turn, its countdown at 0 and due
// to answer at its next step: back, the client sends no move before it has a turn again (the turn
// in play went to the bot that played the seat), and the server refuses nothing.
TEST(PracticeWithTheClient, NoMoveForTheTurnOfADroppedConnectionReachesTheServer) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TcpRelay relay(w.loop, w.server->Port());
    test::TestClient& client = w.world.Start({test::CommandLine(relay.Port(), "alice")});
    const Client& c = *client;
    // The last second of the player's clock, on its own turn with a discard due.
    ASSERT_TRUE(w.RunUntil([&] {
        return IsOn(c.turn.OwnTurnCountdown) && IsOn(c.net.TickFlag[SlotActionCountdown]) &&
               c.turn.ActionCountdown == 0 && c.table.custom[0].ConcealedCount % 3 == 2;
    }));
    relay.Cut();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: the player is back")));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    EXPECT_TRUE(w.Logged("table 1: the player's table is restored"));
    // The packets of the new connection are numbered on from the old one's, and each move of the
    // client carries the number of the last packet it had taken: every move comes after the first
    // turn of the new connection.
    int number = static_cast<int>(w.LinesOf("sent").size() - w.Count("sent 2 "));
    int firstTurn = -1;
    for (const std::string& l : w.LinesOf("sent")) {
        if (l.rfind("sent 2 ", 0) != 0) continue;
        ++number;
        if (l == "sent 2 6" && firstTurn < 0) firstTurn = number;
    }
    ASSERT_GT(firstTurn, 0);
    int moves = 0;
    for (const std::string& l : w.LinesOf("received")) {
        if (l.rfind("received 2 2 ", 0) != 0 && l.rfind("received 2 7 ", 0) != 0) continue;
        ++moves;
        const std::optional<Packet> move = test::PacketOfHex(l.substr(l.rfind(' ') + 1));
        ASSERT_TRUE(move);
        EXPECT_GE(Echo(*move), firstTurn) << "a move for no turn of the new connection: " << l;
    }
    EXPECT_GT(moves, 0) << "the player played on";
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
    EXPECT_FALSE(client.Ended());
}

// A spectator's connection is cut twice, each time in the middle of a hand: each time the client
// wins it back, is seated again as a spectator (the table restored as for a spectator who joins)
// and watches the hand to its result board. The table of bots waits for it; no other table is
// opened, and the client sends nothing but its log-in, its reconnect requests and keep-alives.
TEST(PracticeWithTheClient, ASpectatorCutTwiceIsSeatedAgainAndWatchesOn) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    // The lobby window of a spectator's client, which a lost connection looks for.
    test::FakeLobby lobby(w.world.Registry(), "沃丘山庄");
    test::TcpRelay relay(w.loop, w.server->Port());
    test::TestClient& client =
        w.world.Start({"watcher$watch$127.0.0.1$" + std::to_string(relay.Port()) + "$练习桌$2"});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a spectator is seated")));
    for (int cut = 1; cut <= 2; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        const practice::TableHost& table = *w.server->TableOf("bot0");
        ASSERT_TRUE(w.RunUntil([&] { return table.Game().Seat(0).pool.size() > 2; }));
        relay.Cut();
        ASSERT_TRUE(
            w.RunUntil([&] { return w.Count("table 1: a spectator is seated") == cut + 1; }));
        EXPECT_EQ(relay.Accepted(), static_cast<size_t>(cut + 1)) << "one reconnect";
        // It watches on, to the board of the hand it was seated in again.
        const size_t boards = client->Hero.Num.Items().size();
        ASSERT_TRUE(w.RunUntil([&] { return client->Hero.Num.Items().size() > boards; }));
        EXPECT_EQ(client->table.custom[0].name, "bot2") << "the same seat watched";
        ASSERT_FALSE(client.Ended()) << client.app->EndReason();
    }
    EXPECT_EQ(w.Count("a table of four bots"), 1);
    EXPECT_EQ(w.Count("table 2"), 0) << "no other table";
    // "received N CMD HEX": the log-in, the reconnect requests, keep-alives.
    for (const std::string& l : w.LinesOf("received")) {
        const size_t at = l.find(' ', l.find(' ') + 1) + 1;
        const std::string cmd = l.substr(at, l.find(' ', at) - at);
        EXPECT_TRUE(cmd == "18" || cmd == "28" || cmd == "24") << l;
    }
    EXPECT_TRUE(w.LinesOf("refused").empty()) << w.LinesOf("refused").front();
}

// A spectator's connection is away while a hand ends: seated again, it holds every seat's coins
// as a spectator who watched on does, although the hand's result never reached it.
TEST(PracticeWithTheClient, ASpectatorBackAfterAHandsEndHoldsTheCoinsAnotherSpectatorSees) {
    ServerWorld w(Fast(3));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "沃丘山庄");
    test::TcpRelay relay(w.loop, w.server->Port());
    test::TestClient& away =
        w.world.Start({"watcher$watch$127.0.0.1$" + std::to_string(relay.Port()) + "$练习桌$2"});
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a spectator is seated")));
    test::TestClient& steady = w.world.Start(
        {"steady$watch:1$127.0.0.1$" + std::to_string(w.server->Port()) + "$练习桌$2"});
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("table 1: a spectator is seated") == 2; }));
    const practice::TableHost& table = *w.server->TableOf("bot0");
    ASSERT_TRUE(w.RunUntil([&] { return table.Game().TheWall().Remaining() < 70; }));
    relay.StopListening();
    relay.Cut();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 1 ends")));
    ASSERT_TRUE(relay.ListenAgain());
    ASSERT_TRUE(w.RunUntil([&] { return w.Count("table 1: a spectator is seated") == 3; }));
    ASSERT_TRUE(w.RunUntil([&] {
        return steady->Hero.Num.Items().size() == 1 && CoinLabels(*away) == CoinLabels(*steady);
    })) << "the coins of the hand that ended while away";
    const SeatTexts coins = CoinLabels(*steady);
    EXPECT_TRUE(std::any_of(coins.begin(), coins.end(), [](const auto& seat) {
        return seat.second != "20000金币";
    })) << "the first hand moved some seat's coins";
    EXPECT_EQ(away->Hero.Num.Items().size(), 0u) << "its result never reached the client";
    EXPECT_FALSE(away.Ended() || steady.Ended());
}

}  // namespace
}  // namespace practice_test
