// The practice scripts (tools/practice.sh) with the real programs: what `play.sh` starts after
// its build, headless. A second practice server on one machine tells its client its own relay or
// none, never another server's; a spectator started as `play.sh --watch` starts it finds the
// build's sounds and keeps the server's log; a program folder other than the build's is
// prepared as the build's is, or refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    ASSERT_TRUE(Run("watch_practice_table \"$BIN\" \"$WORK/server.log\" --fast --seed 12", {}));
    ASSERT_TRUE(test::TraceShows(trace, "/common/music/dapai.wav", 20000));
    const std::vector<std::string> loads = TraceLines("sound load");
    ASSERT_FALSE(loads.empty());
    for (const std::string& l : loads)
        EXPECT_EQ(l.find("failed"), std::string::npos) << l;
    EXPECT_NE(loads.front().find("/../common/music/majiang.wav"), std::string::npos)
        << loads.front();
    Quit();
    EXPECT_NE(Log("server.log").find("a spectator is seated"), std::string::npos)
        << "the server's log stays where it was asked for";
}

// A program folder elsewhere gets what the build folder holds for the client: the practice
// plug-in and chat.ini, whole, and the build's sounds beside it (a link), where the client
// looks for them; a second time nothing changes. A folder beside which something else stands
// where the sounds belong is refused, with the reason, and nothing is put in it.
TEST_F(PracticeScripts, AProgramFolderElsewhereIsPreparedAsTheBuildsOrRefused) {
    namespace fs = std::filesystem;
    const fs::path bin = TC_BINARY_DIR;
    const fs::path home = work.Path() / "mine" / "home";
    const auto fileNumber = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    ino_t plugin = 0;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Run("prepare_program_folder \"$BIN\" \"$WORK/mine/home\"; echo prepared", {}));
        EXPECT_EQ(Shell().ReadLine(test::kRealWaitMs), "prepared");
        EXPECT_EQ(Shell().Wait(test::kRealWaitMs), 0);
        for (const char* name : {"plugin/tools/Trovel.so", "chat.ini"}) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(home / name))) << name;
            EXPECT_EQ(test::ReadAll(home / name), test::ReadAll(bin / name)) << name;
        }
        EXPECT_TRUE(fs::is_symlink(home.parent_path() / "common"));
        EXPECT_EQ(fs::canonical(home.parent_path() / "common"),
                  fs::canonical(bin / ".." / "common"));
        EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 2)
            << "no copy is left behind";
        if (run == 0) plugin = fileNumber(home / "plugin/tools/Trovel.so");
        EXPECT_EQ(fileNumber(home / "plugin/tools/Trovel.so"), plugin) << "not copied again";
        shells.pop_back();
    }

    // Refused: a folder that was there stays, empty; one made for the call is not left behind.
    fs::create_directories(work.Path() / "theirs" / "common");
    fs::create_directories(work.Path() / "theirs" / "kept");
    for (const char* name : {"kept", "home"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Run("prepare_program_folder \"$BIN\" \"$WORK/theirs/" + std::string(name) +
                            "\" 2>&1 || echo \"status $?\"",
                        {}));
        const auto reason = Shell().ReadLine(test::kRealWaitMs);
        ASSERT_TRUE(reason);
        const fs::path theirs = fs::canonical(work.Path()) / "theirs";
        EXPECT_NE(reason->find((theirs / "common").string() + " is not the build's sounds"),
                  std::string::npos)
            << *reason;
        EXPECT_EQ(Shell().ReadLine(test::kRealWaitMs), "status 1");
        EXPECT_EQ(fs::exists(theirs / name), std::string(name) == "kept");
        if (fs::exists(theirs / name)) {
            EXPECT_TRUE(fs::is_empty(theirs / name));
        }
        shells.pop_back();
    }
}

}  // namespace
