// The real programs at a practice table: the lobby stand-in starts the table client headless
// against the practice server with bots at once and a short turn time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/world.h"

namespace {

using test::BuiltProgram;
using test::ChildProcess;

struct PracticeTable : ::testing::Test {
    test::TempDir runtime, home;
    ChildProcess server, lobby;
    int port = 0;

    // The server with the given seed, bots moving at once and turns of two seconds.
    void Start(int seed) {
        ASSERT_TRUE(server.Start({BuiltProgram("practice-server"), "--fast", "--turn-seconds", "2",
                                  "--seed", std::to_string(seed)}));
        auto line = server.ReadLine(5000);
        ASSERT_TRUE(line && line->rfind("listening ", 0) == 0);
        port = std::stoi(line->substr(10));
        const std::string commandLine = "alice$TK$127.0.0.1$" + std::to_string(port) +
                                        "$练习桌$0$$0$$$1$Lobby Practice$Table$0$0$";
        ASSERT_TRUE(lobby.Start(
            {BuiltProgram("lobby-standin"), "--caption", "Lobby Practice", "--", commandLine},
            {{"TABLECLIENT_RUNTIME", runtime.Path().string()},
             {"TABLECLIENT_HOME", home.Path().string()},
             {"TABLECLIENT_HEADLESS", "1"},
             {"TABLECLIENT_SOUND", "record"},
             {"TABLECLIENT_TRACE", (home.Path() / "trace.txt").string()}}));
    }
    void TearDown() override {
        if (HasFailure()) {
            for (const std::string& l : lobby.Lines())
                std::printf("lobby: %s\n", l.c_str());
            for (const std::string& l : server.Lines())
                std::printf("server: %.80s\n", l.c_str());
            std::ifstream trace(home.Path() / "trace.txt");
            for (std::string l; std::getline(trace, l);)
                std::printf("client: %s\n", l.c_str());
        }
        lobby.WriteLine("quit");
        lobby.Wait(5000);
    }
    // The lines of the server so far that begin with a text.
    std::vector<std::string> ServerLines(const std::string& start) const {
        std::vector<std::string> out;
        for (const std::string& l : server.Lines())
            if (l.rfind(start, 0) == 0) out.push_back(l);
        return out;
    }
};

// Whether the client's trace holds a line with the fragment within ms of real time.
bool TraceShows(const std::filesystem::path& trace, const std::string& fragment, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

TEST_F(PracticeTable, TheRealClientIsSeatedAndTakesTheHandsStream) {
    Start(12);
    ASSERT_TRUE(server.WaitFor("received 1 18 ", 15000)) << "the log-in";
    ASSERT_TRUE(server.WaitFor("table 1: hand 1 starts", 10000));
    // The seating series ends with the seat-wind draw, whose sound the client records (the
    // program folder has no sound files beside it: the sound is only looked for).
    EXPECT_TRUE(TraceShows(home.Path() / "trace.txt", "qupai.wav", 10000)) << "the seat-wind draw";
    ASSERT_TRUE(server.WaitFor("sent 1 6", 10000)) << "the hand's stream went out";
    // The client takes the rest of the stream and stays at the table.
    EXPECT_FALSE(lobby.WaitFor("client exited", 3000));
    EXPECT_FALSE(TraceShows(home.Path() / "trace.txt", "end ", 0));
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
