// The real programs at a practice table: the lobby stand-in starts the table client headless
// against the practice server with bots at once and a short turn time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/practice_table.h"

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
    // The client takes the rest of the stream and stays at the table.
    EXPECT_FALSE(lobby.WaitFor("client exited", 3000));
    EXPECT_FALSE(TraceShows(TracePath(), "end ", 0));
    EXPECT_TRUE(ServerLines("refused").empty());
}

// A whole hand of a chosen seed, with the client played by its own countdown move: flowers, a
// peng, an exposed and an added gang and a hu, then the settlement, the ready answer and the next
// hand's start.
TEST_F(PracticeTable, AWholeHandWithEveryClaimToTheNextStartPlayedByTheCountdown) {
    Start(12);
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 ends", 300000));
    auto claimed = [this](const std::string& what) {
        for (const std::string& l : ServerLines("table 1: seat "))
            if (l.find(" claims " + what + " ") != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(ServerLines("sent 1 8").empty()) << "flowers";
    EXPECT_TRUE(claimed("peng"));
    EXPECT_TRUE(claimed("gang"));
    EXPECT_TRUE(claimed("added gang"));
    EXPECT_TRUE(claimed("hu"));
    ASSERT_TRUE(server.WaitFor("table 1: hand 2 starts", 60000));
    EXPECT_FALSE(ServerLines("received 1 2 ").empty()) << "the client's discards";
    EXPECT_FALSE(ServerLines("received 1 7 ").empty()) << "the client's passes";
    EXPECT_FALSE(ServerLines("received 1 16 ").empty()) << "the client's ready answer";
    EXPECT_TRUE(ServerLines("table 1: seat 0 did not answer").empty());
    EXPECT_TRUE(ServerLines("table 1: the player did not answer").empty());
    EXPECT_TRUE(ServerLines("refused").empty());
    EXPECT_TRUE(std::filesystem::exists(home.Path() / "info.wq")) << "the hand's result kept";
    for (const std::string& l : lobby.Lines())
        EXPECT_EQ(l.find("client exited"), std::string::npos) << l;
}

}  // namespace
