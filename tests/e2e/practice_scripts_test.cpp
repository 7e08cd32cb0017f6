// The practice scripts (tools/practice.sh) with the real programs: what `play.sh` starts after
// its build, headless. A second practice server on one machine tells its client its own relay or
// none, never another server's; a spectator started as `play.sh --watch` starts it finds the
// build's sounds.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/practice_table.h"
#include "support/process.h"
#include "support/world.h"

namespace {

using test::ChildProcess;

// A bash that has sourced the practice scripts runs `script`; the build's programs are in $BIN,
// the scratch folder is $WORK.
struct PracticeScripts : ::testing::Test {
    test::TempDir work, runtime, home;
    std::vector<std::unique_ptr<ChildProcess>> shells;
    std::filesystem::path trace = home.Path() / "trace.txt";

    // The shell started last.
    ChildProcess& Shell() { return *shells.back(); }
    bool Run(const std::string& script, std::vector<std::pair<std::string, std::string>> env) {
        env.insert(env.end(), {{"BIN", TC_BINARY_DIR},
                               {"WORK", work.Path().string()},
                               {"TABLECLIENT_HEADLESS", "1"},
                               {"TABLECLIENT_SOUND", "record"},
                               {"TABLECLIENT_CAMERA", "none"},
                               {"TABLECLIENT_TRACE", trace.string()}});
        const std::string tools = std::string(TC_SOURCE_DIR) + "/tools/practice.sh";
        shells.push_back(std::make_unique<ChildProcess>());
        return Shell().Start({"/bin/bash", "-c", "set -e; source \"$0\"; " + script, tools}, env);
    }
    // The lobby stand-in that the last shell runs ends, and the shell with it.
    void Quit() {
        Shell().WriteLine("quit");
        Shell().Wait(10000);
        shells.pop_back();
    }
    void TearDown() override {
        while (!shells.empty())
            Quit();
    }
    std::string Log(const std::string& name) const { return test::ReadAll(work.Path() / name); }
    std::vector<std::string> TraceLines(const std::string& start) const {
        std::vector<std::string> out;
        std::ifstream in(trace);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(start, 0) == 0) out.push_back(l);
        return out;
    }
};

// A first server's relay takes a free port; a second server started on that port (or without
// video) has no relay, and its player's client, told so, logs in to no relay at all: the first
// server's relay never hears of it.
TEST_F(PracticeScripts, ASecondServerTellsItsClientNoRelayRatherThanAnothers) {
    const struct {
        const char* what;
        const char* args;
    } cases[] = {{"its video port taken", "--video-port \"$first\""}, {"no video", "--no-video"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove(trace);
        ASSERT_TRUE(
            Run(std::string("start_practice_server \"$BIN\" \"$WORK/first.log\"; one=$server; "
                            "first=$TABLECLIENT_VIDEO_PORT; echo \"first $first\"; "
                            "start_practice_server \"$BIN\" \"$WORK/second.log\" ") +
                    k.args +
                    "; trap 'kill $one $server' EXIT; echo \"second $TABLECLIENT_VIDEO_PORT\"; "
                    "\"$BIN/lobby-standin\" --caption \"Practice Lobby\" --client "
                    "\"$BIN/tableclient\" -- \"$(practice_line bob \"$port\")\"",
                {{"TABLECLIENT_HOME", home.Path().string()},
                 {"TABLECLIENT_RUNTIME", runtime.Path().string()}}));
        auto first = Shell().ReadLine(test::kRealWaitMs);
        ASSERT_TRUE(first && first->rfind("first ", 0) == 0);
        const std::string relay = first->substr(6);
        EXPECT_NE(Log("first.log").find("video listening " + relay), std::string::npos);
        auto second = Shell().ReadLine(test::kRealWaitMs);
        ASSERT_TRUE(second);
        EXPECT_EQ(*second, "second 0");
        // The client logs in to the video relay as its own information arrives.
        ASSERT_TRUE(test::TraceShows(trace, "video login", test::kRealWaitMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(Log("first.log").find("video login"), std::string::npos) << Log("first.log");
        EXPECT_NE(Log("second.log").find("sent 1 18"), std::string::npos) << "the game goes on";
        Quit();
    }
}

// The spectator's client of `play.sh --watch` (a program folder of its own) plays the start-up
// loop and the watched table's discards from the build's sounds.
TEST_F(PracticeScripts, TheWatchersClientFindsTheBuildsSounds) {
    ASSERT_TRUE(Run("watch_practice_table \"$BIN\" --fast --seed 12", {}));
    ASSERT_TRUE(test::TraceShows(trace, "/common/music/dapai.wav", 20000));
    const std::vector<std::string> loads = TraceLines("sound load");
    ASSERT_FALSE(loads.empty());
    for (const std::string& l : loads)
        EXPECT_EQ(l.find("failed"), std::string::npos) << l;
    EXPECT_NE(loads.front().find("/../common/music/majiang.wav"), std::string::npos)
        << loads.front();
}

}  // namespace
