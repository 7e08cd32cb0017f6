// The real programs together: the lobby stand-in starts the table client headless against the
// practice server, over real sockets and the window registry.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/profile.h"
#include "support/files.h"
#include "support/microsocks.h"
#include "support/process.h"
#include "support/world.h"

namespace {

using test::BuiltProgram;
using test::ChildProcess;

using test::LoginHex;

struct EndToEnd : ::testing::Test {
    test::TempDir runtime, home;
    ChildProcess server, lobby;
    int port = 0;
    std::vector<std::pair<std::string, std::string>> env;

    void SetUp() override {
        env = {{"TABLECLIENT_RUNTIME", runtime.Path().string()},
               {"TABLECLIENT_HOME", home.Path().string()},
               {"TABLECLIENT_HEADLESS", "1"},
               {"TABLECLIENT_TRACE", (home.Path() / "trace.txt").string()},
               // No camera and no video relay: these tests follow the game's connection.
               {"TABLECLIENT_CAMERA", "none"},
               {"TABLECLIENT_VIDEO_PORT", std::to_string(test::FreePort())}};
        ASSERT_TRUE(server.Start({BuiltProgram("practice-server"), "--no-video"}, env));
        auto line = server.ReadLine(5000);
        ASSERT_TRUE(line && line->rfind("listening ", 0) == 0);
        port = std::stoi(line->substr(10));
    }
};

TEST_F(EndToEnd, TheServerReceivesTheExactLogInAndTheLobbyItsMessages) {
    std::string line =
        "alice$T1CKET$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$";
    ASSERT_TRUE(
        lobby.Start({BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--", line}, env));
    EXPECT_TRUE(lobby.WaitFor("restore", 10000));
    EXPECT_TRUE(lobby.WaitFor("message 22 0 0", 10000));
    EXPECT_TRUE(lobby.WaitFor("message 771 0 0", 10000));

    EXPECT_TRUE(server.WaitFor("received 1 18 " + LoginHex("alice", "T1CKET"), 10000));
    EXPECT_TRUE(server.WaitFor("sent 1 18", 5000));

    lobby.WriteLine("quit");
    EXPECT_TRUE(lobby.Wait(10000).has_value());
}

// A named pipe, or a link to itself, in place of the video switch file neither holds the start-up
// up nor ends it: the client logs in as it does without the file, its trace says why, and a
// regular file holding video on takes the place.
TEST_F(EndToEnd, TheClientStartsWhenItsVideoSwitchFileIsNoRegularFile) {
    const auto ini = home.Path() / "vidiosetting.ini";
    int connection = 0;
    for (test::NotAFile kind : {test::NotAFile::NamedPipe, test::NotAFile::SelfLink}) {
        SCOPED_TRACE(test::Describe(kind));
        ++connection;
        test::PutInPlaceOfAFile(ini, kind);
        ChildProcess run;
        std::string line =
            "erin$T1$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$Lobby E2E$Table$0$0$";
        ASSERT_TRUE(
            run.Start({BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--", line}, env));
        EXPECT_TRUE(server.WaitFor(
            "received " + std::to_string(connection) + " 18 " + LoginHex("erin", "T1"), 10000));
        EXPECT_TRUE(run.WaitFor("message 771 0 0", 10000));
        run.WriteLine("quit");
        EXPECT_TRUE(run.Wait(10000).has_value());
        std::ifstream trace(home.Path() / "trace.txt");
        std::string all((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
        EXPECT_NE(all.find("ini file is no regular file, taken as absent: " + ini.string()),
                  std::string::npos);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ini)));
        EXPECT_EQ(plat::GetPrivateProfileString("vidiosetting", "vidiovalue", "x", ini), "1");
        std::filesystem::remove(home.Path() / "trace.txt");
    }
}

TEST_F(EndToEnd, TheClientEndsWhenTheLobbyIsGoneAtStartUp) {
    std::string line =
        "bob$t$127.0.0.1$" + std::to_string(port) + "$loc$0$$0$$$1$Somebody Else$Table$0$0$";
    ASSERT_TRUE(
        lobby.Start({BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--", line}, env));
    EXPECT_TRUE(lobby.WaitFor("client exited 0", 10000));
    lobby.WriteLine("quit");
}

// A launcher that leaves the signal of children's ends ignored does not keep the client's end
// from the stand-in (before, the system reaped the client unseen, and no end was reported).
TEST_F(EndToEnd, TheStandInReportsTheClientsEndWhenItsLauncherIgnoredChildrensEnds) {
    ASSERT_TRUE(lobby.Start({"/usr/bin/env", "--ignore-signal=CHLD", BuiltProgram("lobby-standin"),
                             "--caption", "Lobby E2E", "--", ""},
                            env));
    EXPECT_TRUE(lobby.WaitFor("client exited 2", 10000));
    lobby.WriteLine("quit");
    lobby.Wait(5000);
}

// --help prints the usage, which names the lobby's messages by what they do, and ends at once;
// an argument it does not know ends it with status 2 and nothing on standard output.
TEST(LobbyStandIn, HelpPrintsTheUsageAndAnUnknownArgumentIsRefused) {
    ChildProcess help;
    ASSERT_TRUE(help.Start({BuiltProgram("lobby-standin"), "--help"}));
    EXPECT_TRUE(help.WaitFor("1024  leave the table at once", 5000));
    EXPECT_EQ(help.Wait(5000), 0);
    ASSERT_FALSE(help.Lines().empty());
    EXPECT_EQ(help.Lines().front().rfind("usage: lobby-standin --caption CAPTION", 0), 0u);
    ChildProcess wrong;
    ASSERT_TRUE(wrong.Start({BuiltProgram("lobby-standin"), "--colour", "red"}));
    EXPECT_EQ(wrong.Wait(5000), 2);
    EXPECT_FALSE(wrong.ReadLine(100));
}

TEST_F(EndToEnd, AnEmptyCommandLineIsRefused) {
    ASSERT_TRUE(
        lobby.Start({BuiltProgram("lobby-standin"), "--caption", "Lobby E2E", "--", ""}, env));
    EXPECT_TRUE(lobby.WaitFor("client exited 2", 10000));
    lobby.WriteLine("quit");
    lobby.Wait(5000);
    const std::string all = test::ReadAll(home.Path() / "trace.txt");
    EXPECT_NE(all.find("msgbox 警告: 本游戏需从游戏大厅中启动！"), std::string::npos);
}

}  // namespace
