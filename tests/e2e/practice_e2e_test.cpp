// The real programs at a practice table: the lobby stand-in starts the table client headless
// against the practice server with bots at once and a short turn time. (A whole hand played by
// the countdown is a test of the practice folder, on the simulated clock.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/practice_table.h"
#include "support/screenshots.h"

namespace {

using test::PracticeTable;
using test::TraceShows;

TEST_F(PracticeTable, TheRealClientIsSeatedAndTakesTheHandsStream) {
    Start(12);
    ASSERT_TRUE(server.WaitFor("received 1 18 ", 15000)) << "the log-in";
    // The client's ready countdown of 15 seconds answers the ready round.
    ASSERT_TRUE(server.WaitFor("received 1 16 ", 20000)) << "the ready answer";
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 10000));
    // The seating series ends with the seat-wind draw, whose sound the client records (the
    // program folder has no sound files beside it: the sound is only looked for).
    EXPECT_TRUE(TraceShows(TracePath(), "qupai.wav", 10000)) << "the seat-wind draw";
    ASSERT_TRUE(server.WaitFor("sent 1 6", 10000)) << "the hand's stream went out";
    // The client takes the rest of the stream and stays at the table; its countdown answers
    // its turns on the real clock in the server's time: the server takes the moves and never
    // makes one for the player.
    EXPECT_FALSE(lobby.WaitFor("client exited", 3000));
    EXPECT_FALSE(TraceShows(TracePath(), "end ", 0));
    ASSERT_TRUE(server.WaitFor("received 1 2 ", 20000)) << "the countdown's discard";
    EXPECT_TRUE(server.WaitFor("sent 1 2", 5000)) << "the discard announced";
    EXPECT_TRUE(ServerLines("table 1: seat 0 did not answer").empty());
    EXPECT_TRUE(ServerLines("refused").empty());
}

}  // namespace

namespace {

// The server drops the connection in the middle of the first hand: the real client wins it
// back, the table is restored at the next turn (a picture of it is kept), the hand plays to its
// end and the next one starts.
TEST_F(PracticeTable, TheRealClientWinsBackItsConnectionAndTheRestoredHandPlaysOn) {
    Start(test::PracticeOptions{.seed = 12, .serverArgs = {"--drop-at-discard", "6"}});
    ASSERT_TRUE(server.WaitFor("table 1: the test hook drops the player's connection", 40000));
    ASSERT_TRUE(server.WaitFor("table 1: the player is back", 40000)) << "the reconnect";
    ASSERT_TRUE(server.WaitFor("table 1: the player's table is restored", 20000));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the series is taken, one a tick
    const std::filesystem::path png = test::ScreenshotFile("practice_restored_table.png");
    EXPECT_TRUE(Screenshot(png)) << "a picture of the restored table";
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    ASSERT_TRUE(server.WaitFor("table 1: hand 2 starts", 120000));
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
    EXPECT_TRUE(ServerLines("refused").empty());
}

}  // namespace

namespace {

// A spectator's client started by the lobby: it watches a table of four bots through a hand to
// its result board (pictures of the table in the middle of the hand and of the board).
TEST_F(PracticeTable, TheRealClientWatchesAFourBotHandToTheBoard) {
    Start(test::PracticeOptions{.seed = 12, .watch = true});
    ASSERT_TRUE(server.WaitFor("table 1: a spectator is seated", 20000));
    ASSERT_TRUE(server.WaitFor("sent 1 2", 10000)) << "a discard after the seating";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::filesystem::path table = test::ScreenshotFile("practice_watched_table.png");
    EXPECT_TRUE(Screenshot(table)) << "the watched table in the middle of the hand";
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 ends", 120000));
    // The client holds each discard a second and each claim two: the board comes a while after
    // the server's end of the hand.
    const std::filesystem::path board = test::ScreenshotFile("practice_watched_board.png");
    bool shot = false;
    for (int i = 0; i < 90 && !shot; ++i)
        shot = Screenshot(board, "Score");
    EXPECT_TRUE(shot) << "the result board";
    EXPECT_FALSE(lobby.WaitFor("client exited", 1000));
    EXPECT_TRUE(ServerLines("refused").empty());
}

}  // namespace
