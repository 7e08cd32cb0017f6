// Start-up from the lobby's command line: the log-in packet, the fields, the screen scale, the
// video switch file, and the ways start-up refuses to run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "commands/video_setting.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "dispatch/state.h"
#include "platform/core/profile.h"
#include "props/state.h"
#include "session/startup.h"
#include "support/files.h"
#include "support/world.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::ClientOptions;
using test::FakeLobby;
using test::ScriptedServer;
using test::World;

// Runs a client to the point where its log-in packet has reached the server.
Packet LoginSeenByServer(World& w, ScriptedServer& server, const std::string& line) {
    test::TestClient& tc = w.Start({line});
    EXPECT_FALSE(tc.Ended()) << tc.app->EndReason();
    EXPECT_TRUE(w.RunUntil(
        [&] { return server.ConnectionCount() > 0 && server.Last().Received().size() >= 272; }));
    auto packets = server.Last().Packets();
    EXPECT_EQ(packets.size(), 1u);
    return packets.empty() ? Packet{} : packets[0];
}

// The log-in packet goes out raw: command 18, byte 14 set, the account from byte 16 and the
// ticket from byte 32, zeros everywhere else, whatever kind of line started the client.
TEST(Startup, LogInPacketIsByteExactForEveryKindOfLine) {
    struct LineCase {
        const char* kind;
        std::string account, ticket;
        std::function<std::string(int port)> line;
    };
    const LineCase cases[] = {
        {"fifteen fields", "alice", "T0K3N",
         [](int port) { return test::CommandLine(port, "alice", "T0K3N"); }},
        {"twelve fields", "bob", "tk-12",
         [](int port) {
             return "bob$tk-12$127.0.0.1$" + std::to_string(port) + "$loc$0$$0$$$1$Lobby$";
         }},
        {"spectator", "watcher", "s3cr3t",
         [](int port) {
             return "watcher$s3cr3t$127.0.0.1$" + std::to_string(port) + "$二号桌$123456";
         }},
    };
    for (const auto& lc : cases) {
        World w;
        ScriptedServer server(w.Loop());
        FakeLobby lobby(w.Registry(), "Lobby");
        FakeLobby fixedLobby(w.Registry(), "沃丘山庄");
        Packet p = LoginSeenByServer(w, server, lc.line(server.Port()));
        Packet expected{};
        expected[3] = 18;
        expected[14] = 1;
        std::copy(lc.account.begin(), lc.account.end(), expected.begin() + 16);
        std::copy(lc.ticket.begin(), lc.ticket.end(), expected.begin() + 32);
        EXPECT_EQ(p, expected) << lc.kind;
    }
}

TEST(Startup, FieldsOfAFifteenFieldLine) {
    World w;
    FakeLobby lobby(w.Registry(), "Hall");
    auto& tc =
        w.Start({"acc$tk$10.1.2.3$40000$东风厅$7$proxy.example$1080$usr$pw$1$Hall$"
                 "我的桌$3$-2$extra$"});
    ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
    const NetState& n = tc->net;
    EXPECT_EQ(n.AccountName, "acc");
    EXPECT_EQ(tc->table.custom[0].name, "acc");
    EXPECT_EQ(n.ServerHost, "10.1.2.3");
    EXPECT_EQ(n.ServerPort, 40000);  // a valid port above 32767 is accepted
    EXPECT_EQ(tc->main.Location.Caption(), "东风厅");
    EXPECT_EQ(n.ConnectMode, 7);
    EXPECT_EQ(n.ProxyHost, "proxy.example");
    EXPECT_EQ(n.ProxyPort, 1080);
    EXPECT_EQ(n.ProxyUser, "usr");
    EXPECT_EQ(n.ProxyUserLength, 3);
    EXPECT_EQ(n.ProxyPassword, "pw");
    EXPECT_EQ(n.ProxyPasswordLength, 2);
    EXPECT_EQ(n.CaptionMode, -1);
    EXPECT_EQ(n.LobbyCaption, "Hall");
    EXPECT_EQ(n.WindowCaption, "我的桌");
    EXPECT_EQ(tc->main.Caption(), "我的桌");
    EXPECT_EQ(tc->turn.CountdownDefault, 10);
    EXPECT_EQ(PropsOf(*tc).Prop_swicth, 3);
    EXPECT_EQ(PropsOf(*tc).PropInitParam, -2);
    EXPECT_FALSE(Spectating(*tc));
    // Mode 7 starts no connection and leaves the scheduler off.
    EXPECT_FALSE(tc->main.TimerBong.Enabled());
    EXPECT_EQ(tc->main.Sysmsg[0].List(0), "正在连接服务器...");
}

TEST(Startup, TwelveFieldLineLeavesTheRestAtStartValues) {
    World w;
    FakeLobby lobby(w.Registry(), "Hall");
    auto& tc = w.Start({"acc$tk$127.0.0.1$1$loc$9$$0$$$1$Hall$"});
    ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
    EXPECT_EQ(tc->net.WindowCaption, "");
    EXPECT_EQ(PropsOf(*tc).Prop_swicth, 0);
    EXPECT_EQ(PropsOf(*tc).PropInitParam, 0);
    EXPECT_EQ(tc->net.LobbyCaption, "Hall");
    // The dispatcher starts with the continue prompt armed.
    EXPECT_EQ(tc->dispatch.ContinuePromptArmed, -1);
}

TEST(Startup, SpectatorLineConnectsDirectlyAndKeepsTheWatchedNumber) {
    World w;
    ScriptedServer server(w.Loop());
    FakeLobby lobby(w.Registry(), "沃丘山庄");
    std::string line = "watcher$tk$127.0.0.1$" + std::to_string(server.Port()) + "$二号桌$123456";
    auto& tc = w.Start({line});
    ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
    EXPECT_TRUE(Spectating(*tc));
    EXPECT_EQ(tc->net.ConnectMode, 0);
    EXPECT_DOUBLE_EQ(tc->roster.PlayerInfo[0].UserId, 123456.0);
    EXPECT_EQ(tc->main.Location.Caption(), "二号桌");
    ASSERT_TRUE(w.RunUntil(
        [&] { return server.ConnectionCount() == 1 && server.Last().Received().size() == 272; }));
    EXPECT_EQ(server.Last().Packets()[0][3], 18);
}

TEST(Startup, CaptionModeOffLooksTheLobbyUpByTheFixedCaption) {
    World w;
    FakeLobby first(w.Registry(), "Field12");
    FakeLobby fixed(w.Registry(), "沃丘山庄");
    auto& tc = w.Start({test::CommandLine(1, "a", "t", "Field12", "Ignored", 0)});
    ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
    EXPECT_EQ(first.Restores(), 1);  // the start-up's restore still uses field 12
    EXPECT_EQ(tc->net.LobbyCaption, "沃丘山庄");
    EXPECT_EQ(tc->main.Caption(), "岱澜麻将青砾") << "titled as its own title bar reads";
    EXPECT_EQ(tc->turn.CountdownDefault, 8);
}

struct LocationCase {
    std::string text;
    int screenW, screenH;
    float fontSize;
};

TEST(Startup, LocationFontFollowsScreenAndLength) {
    const LocationCase cases[] = {
        {"12345678901", 1280, 1024, 10},
        {"12345678901", 800, 600, 8},
        {"1234567890", 1280, 1024, 12},
        {"1234567890", 800, 600, 10},
    };
    for (const auto& c : cases) {
        World w;
        FakeLobby lobby(w.Registry(), "L");
        auto& tc =
            w.Start({"a$t$127.0.0.1$1$" + c.text + "$9$$0$$$1$L$W$0$0$", c.screenW, c.screenH});
        ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
        EXPECT_FLOAT_EQ(tc->main.Location.GetFont().size, c.fontSize)
            << c.text << " at " << c.screenW;
    }
}

struct ScreenCase {
    int w, h;
    float scale;
    int windowW, windowH;
    bool framed;
};

TEST(Startup, WindowAndScaleFollowTheScreen) {
    const ScreenCase cases[] = {
        {1024, 768, 1.0f, 1024, 768, false},
        {1280, 1024, 1.0f, 1040, 796, true},
        {1280, 720, 0.78125f, 1040, 720, true},
        {800, 600, 0.78125f, 800, 600, false},
    };
    for (const auto& sc : cases) {
        World w;
        FakeLobby lobby(w.Registry(), "Lobby");
        auto& tc = w.Start({test::CommandLine(1), sc.w, sc.h});
        ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
        EXPECT_FLOAT_EQ(tc->win.ScreenScaleX, sc.scale) << sc.w << "x" << sc.h;
        EXPECT_FLOAT_EQ(tc->win.ScreenScaleY, sc.scale);
        EXPECT_EQ(tc->main.WidthPx(), sc.windowW);
        EXPECT_EQ(tc->main.HeightPx(), sc.windowH);
        bool framedX = tc->main.Pic1.Left() == 120;
        EXPECT_EQ(framedX, sc.w > 1024) << sc.w << "x" << sc.h;
        EXPECT_EQ(tc->main.Pic1.Top() == 300, sc.h > 768);
        (void)sc.framed;
    }
}

TEST(Startup, SmallScreenMovesDealerMarksAndShrinksMessageFonts) {
    World w;
    FakeLobby lobby(w.Registry(), "Lobby");
    auto& tc = w.Start({test::CommandLine(1), 800, 600});
    ASSERT_FALSE(tc.Ended());
    EXPECT_FLOAT_EQ(tc->main.Host.Left(), 6);
    EXPECT_FLOAT_EQ(tc->main.Host.Top(), 193 * 0.78125f);
    EXPECT_FLOAT_EQ(tc->main.Zhuang.Left(), 45);
    EXPECT_FLOAT_EQ(tc->main.Sysmsg[0].GetFont().size, 8);
    EXPECT_FLOAT_EQ(tc->main.Sysmsg[1].GetFont().size, 8);
}

TEST(Startup, VideoSwitchFileCreatedWhenMissingAndReadWhenThere) {
    {
        World w;
        FakeLobby lobby(w.Registry(), "Lobby");
        auto& tc = w.Start({test::CommandLine(4321)});
        ASSERT_FALSE(tc.Ended());
        auto ini = tc.home->Path() / "vidiosetting.ini";
        EXPECT_EQ(plat::GetPrivateProfileString("vidiosetting", "vidiovalue", "x", ini), "1");
        EXPECT_EQ(VideoOf(*tc).VideoEnabled, -1);
        EXPECT_EQ(VideoOf(*tc).VideoStarted, -1);
        EXPECT_EQ(tc->main.P2PSocket1.ServerHost, "127.0.0.1");
        EXPECT_EQ(tc->main.P2PSocket1.ServerPort, 8888);
        EXPECT_EQ(tc->main.P2PSocket1.UserCount, 3);
    }
    {
        World w;
        FakeLobby lobby(w.Registry(), "Lobby");
        auto& tc = w.Start({test::CommandLine(4321), 1280, 1024, false});
        plat::WritePrivateProfileString("vidiosetting", "vidiovalue", "0",
                                        tc.home->Path() / "vidiosetting.ini");
        try {
            tc->main.Load();
        } catch (const plat::ProgramEnded&) {
        }
        ASSERT_FALSE(tc.Ended());
        EXPECT_EQ(VideoOf(*tc).VideoEnabled, 0);
        EXPECT_EQ(VideoOf(*tc).VideoStarted, 0);
        EXPECT_EQ(tc->main.P2PSocket1.ServerPort, 0);
    }
}

TEST(Startup, EmptyCommandLineShowsItsMessageAndEnds) {
    for (std::string line : {"", "    "}) {
        World w;
        auto& tc = w.Start({line});
        EXPECT_TRUE(tc.Ended());
        EXPECT_EQ(tc.Status(), ExitStatus::NoCommandLine);
        EXPECT_TRUE(tc.TraceHas("msgbox 警告: 本游戏需从游戏大厅中启动！"));
    }
}

TEST(Startup, SecondCopyShowsItsMessageAndEnds) {
    World w;
    FakeLobby lobby(w.Registry(), "Lobby");
    // Two copies of one program: the same single-instance lock.
    auto& first = w.Start({test::CommandLine(1), 1280, 1024, true, "instance"});
    ASSERT_FALSE(first.Ended());
    auto& second = w.Start({test::CommandLine(1), 1280, 1024, true, "instance"});
    EXPECT_TRUE(second.Ended());
    EXPECT_EQ(second.Status(), ExitStatus::AlreadyRunning);
    EXPECT_TRUE(second.TraceHas("msgbox 警告: 岱澜麻将游戏已经运行！"));
    EXPECT_EQ(lobby.Restores(), 1);  // only the first copy restored the lobby
}

// The copies find each other, and the lobby, in the runtime folder: a folder that cannot hold
// the window registry or the single-instance lock ends the start-up with its own status and the
// reason, not as a second copy and not as a lobby that has gone. The reason names what stands
// in the way where the system's words would not (a link that leads nowhere, "File exists").
TEST(Startup, ARuntimeFolderThatCannotHoldTheRegistryOrTheLockEndsWithTheReason) {
    struct Case {
        const char* entry;  // in the runtime folder
        test::NotAFile kind;
        const char* reason;
        std::string why;
    };
    const char* registry = "the window registry cannot be kept: ";
    const char* lock = "the single-instance lock cannot be taken: ";
    const Case cases[] = {
        {"windows", test::NotAFile::NamedPipe, registry, std::strerror(ENOTDIR)},
        {"windows", test::NotAFile::SelfLink, registry, std::strerror(ELOOP)},
        {"windows", test::NotAFile::DanglingLink, registry, "a link that leads nowhere"},
        {"windows", test::NotAFile::LinkToAFile, registry, std::strerror(ENOTDIR)},
        {"instance.lock", test::NotAFile::Folder, lock, std::strerror(EISDIR)},
        {"instance.lock", test::NotAFile::SelfLink, lock, std::strerror(ELOOP)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.entry) + ": " + test::Describe(k.kind));
        World w;
        FakeLobby lobby(w.Registry(), "Lobby");
        const auto entry = w.RuntimeDir() / k.entry;
        test::PutInPlaceOfAFile(entry, k.kind);
        auto& tc = w.Start({test::CommandLine(1), 1280, 1024, true, "instance"});
        EXPECT_TRUE(tc.Ended());
        EXPECT_EQ(tc.Status(), ExitStatus::RuntimeFolderUnusable);
        EXPECT_TRUE(tc.TraceHas("end 9: " + std::string(k.reason) + entry.string() + ": " + k.why))
            << tc.app->EndReason();
        EXPECT_FALSE(tc.TraceHas("msgbox"));
        EXPECT_FALSE(tc->main.Visible());
    }
}

// Lines that fail to start end the client without a message, and the reason names the field;
// the lobby is restored when its caption had been read (field 12) before the failure. A lobby
// that is gone changes neither the status nor the reason. A line is one of two kinds: a player's
// ends in "$", anything else (a word, say) is a spectator's.
TEST(Startup, FailuresRestoreTheLobbyAndEndSilentlyNamingTheField) {
    const std::string tail = "$0$$0$$$1$Lobby$W$0$0$";
    const std::string spectators = R"(a spectator's line (one that does not end in "$") )";
    const struct {
        std::string line;
        int restores;
        std::string reason;  // after "start-up failed: "
    } failing[] = {
        {"garbage", 0, spectators + "ends before field 1 (the account)"},
        {"a$t$127.0.0.1", 0, spectators + "ends before field 3 (the server's host)"},
        {"a$t$127.0.0.1$1$loc", 0, spectators + "ends before field 5 (the table's place)"},
        {"a$t$127.0.0.1$", 0, "a player's line ends before field 4 (the server's port)"},
        {"a$t$127.0.0.1$1$loc$5$", 0, "a player's line ends before field 7 (the proxy's host)"},
        {"a$t$$1$loc" + tail, 0, R"(field 3 (the server's host) is "": no host)"},
        {"a$t$$1$loc$5$proxy$1080$$$1$Lobby$W$0$0$", 0,
         R"(field 3 (the server's host) is "": no host)"},
        {"a$t$127.0.0.1$notaport$loc" + tail, 0,
         R"(field 4 (the server's port) is "notaport": type mismatch)"},
        {"a$t$127.0.0.1$70000$loc" + tail, 0,
         R"(field 4 (the server's port) is "70000": no port 1 to 65535)"},
        {"a$t$127.0.0.1$0$loc" + tail, 0,
         R"(field 4 (the server's port) is "0": no port 1 to 65535)"},
        {"a$t$127.0.0.1$-1$loc" + tail, 0,
         R"(field 4 (the server's port) is "-1": no port 1 to 65535)"},
        {"a$t$127.0.0.1$1$loc$0$$x$$$1$Lobby$W$0$0$", 0,
         R"(field 8 (the proxy's port) is "x": type mismatch)"},
        {"a$t$127.0.0.1$1$loc$5$$1080$$$1$Lobby$W$0$0$", 0,
         R"(field 7 (the proxy's host) is "": no host)"},
        {"a$t$127.0.0.1$1$loc$5$proxy$0$$$1$Lobby$W$0$0$", 0,
         R"(field 8 (the proxy's port) is "0": no port 1 to 65535)"},
        // The proxy's credentials are not repeated.
        {"a$t$127.0.0.1$1$loc$0$$0$" + std::string(256, 'u') + "$$1$Lobby$W$0$0$", 0,
         "field 9 (the proxy user): text too long"},
        {"a$t$127.0.0.1$1$loc$0$$0$u$" + std::string(256, 'p') + "$1$Lobby$W$0$0$", 0,
         "field 10 (the proxy password): text too long"},
        {"a$t$127.0.0.1$1$loc$abc", 0,
         R"(the watched player's number after field 5 is "abc": type mismatch)"},
        {"a$t$127.0.0.1$1$loc$0$$0$$$1$Lobby$W$99999$0$", 1,
         R"(field 14 (the props switch) is "99999": overflow)"},
        {"a$t$127.0.0.1$1$loc$0$$0$$$1$Lobby$W$0$1.5e9$", 1,
         R"(field 15 (the props parameter) is "1.5e9": overflow)"},
        {"名字$t$127.0.0.1$1$loc" + tail, 1, "account holds a double-byte character"},
        // An overlong form of "$" is no character.
        {"a$t\xC0\xA4x$127.0.0.1$1$loc" + tail, 1, "ticket holds a double-byte character"},
        {"a$" + std::string(241, 't') + "$127.0.0.1$1$loc" + tail, 1,
         "ticket too long for the log-in packet"},
        {std::string(257, 'a') + "$t$127.0.0.1$1$loc" + tail, 1,
         "account too long for the log-in packet"},
    };
    for (const auto& k : failing) {
        for (bool lobbyThere : {true, false}) {
            SCOPED_TRACE(k.line.substr(0, 60) + (lobbyThere ? ", the lobby there" : ", gone"));
            World w;
            FakeLobby lobby(w.Registry(), "Lobby");
            if (!lobbyThere) lobby.Close();
            auto& tc = w.Start({k.line});
            EXPECT_TRUE(tc.Ended());
            EXPECT_EQ(tc.Status(), ExitStatus::RuntimeError);
            EXPECT_EQ(tc.app->EndReason(), "start-up failed: " + k.reason);
            EXPECT_TRUE(tc.TraceHas("end 1: start-up failed: " + k.reason));
            EXPECT_EQ(lobby.Restores(), lobbyThere ? k.restores : 0);
            EXPECT_FALSE(tc.TraceHas("msgbox"));
        }
    }
}

// The fewest fields of each kind, and the proxy's fields as the lobby sends them for a direct
// connection or none, start the client.
TEST(Startup, TheFewestFieldsOfEachKindAreEnough) {
    for (const std::string line :
         {"a$t$127.0.0.1$1$", "a$t$127.0.0.1$1$loc$5$proxy$1080$", "a$t$127.0.0.1$1$loc$7",
          "a$t$127.0.0.1$1$loc$0$$0$$$1$Lobby$W$0$0$",
          "a$t$127.0.0.1$1$loc$9$$0$$$1$Lobby$W$0$0$"}) {
        SCOPED_TRACE(line);
        World w;
        FakeLobby lobby(w.Registry(), "Lobby");
        FakeLobby fixedLobby(w.Registry(), "沃丘山庄");
        auto& tc = w.Start({line});
        EXPECT_FALSE(tc.Ended()) << tc.app->EndReason();
    }
}

TEST(Startup, LongestFittingAccountAndTicketAreAccepted) {
    World w;
    FakeLobby lobby(w.Registry(), "Lobby");
    auto& tc = w.Start({std::string(256, 'a') + "$" + std::string(240, 't') +
                        "$127.0.0.1$1$loc$0$$0$$$1$Lobby$W$0$0$"});
    ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
    EXPECT_EQ(tc->net.LoginPacket[271], 't');
}

TEST(Startup, FailureBeforeTheLobbyCaptionIsReadRestoresNothing) {
    World w;
    FakeLobby lobby(w.Registry(), "Lobby");
    auto& tc = w.Start({"a$t$127.0.0.1$bad$loc$0$$0$$$1$Lobby$W$0$0$"});
    EXPECT_TRUE(tc.Ended());
    EXPECT_EQ(lobby.Restores(), 0);
}

// A damaged vidiosetting.ini, whose video value is no number, reads as video on, says so in the
// trace and gets the key written again: the client starts, and so does the next start, without
// a word.
TEST(Startup, ADamagedVideoSwitchFileReadsAsVideoOnAndIsWrittenAgain) {
    std::string utf16 = "\xFF\xFE";
    for (char ch : std::string("[vidiosetting]\r\nvidiovalue=0\r\n"))
        utf16 += std::string{ch, '\0'};
    const std::pair<const char*, std::string> files[] = {
        {"a word", "[vidiosetting]\r\nvidiovalue=on\r\n"},
        {"an empty value", "[vidiosetting]\r\nvidiovalue=\r\n"},
        {"cut short", "[vidiosetting]\r\nvidioval"},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\x01", 18)},
        {"UTF-16", utf16},
    };
    for (const auto& [kind, bytes] : files) {
        SCOPED_TRACE(kind);
        World w;
        FakeLobby lobby(w.Registry(), "Lobby");
        // A client started on a program folder whose vidiosetting.ini holds the bytes given.
        const auto startOn = [&w](const std::string& file) -> test::TestClient& {
            auto& tc = w.Start({test::CommandLine(1), 1280, 1024, false});
            std::ofstream(tc.home->Path() / "vidiosetting.ini", std::ios::binary) << file;
            try {
                tc->main.Load();
            } catch (const plat::ProgramEnded&) {
            }
            return tc;
        };
        auto& tc = startOn(bytes);
        ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
        EXPECT_EQ(VideoOf(*tc).VideoEnabled, -1);
        EXPECT_TRUE(tc.TraceHas("vidiosetting.ini: vidiovalue is no number; video on"));
        const auto ini = tc.home->Path() / "vidiosetting.ini";
        EXPECT_EQ(plat::GetPrivateProfileString("vidiosetting", "vidiovalue", "x", ini), "1");

        auto& next = startOn(test::ReadAll(ini));
        ASSERT_FALSE(next.Ended()) << next.app->EndReason();
        EXPECT_EQ(VideoOf(*next).VideoEnabled, -1);
        EXPECT_FALSE(next.TraceHas("vidiosetting.ini"));
    }
}

// A vidiosetting.ini that is no regular file is taken as absent, and the trace says so: the
// client starts with video on and writes the file anew in its place (a folder stays, unwritten).
// A link to a regular file is read, and stays a link.
TEST(Startup, AVideoSwitchFileThatIsNoRegularFileIsTakenAsAbsent) {
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        World w;
        FakeLobby lobby(w.Registry(), "Lobby");
        auto& tc = w.Start({test::CommandLine(1), 1280, 1024, false});
        const auto ini = tc.home->Path() / "vidiosetting.ini";
        test::PutInPlaceOfAFile(ini, kind, "[vidiosetting]\r\nvidiovalue=0\r\n");
        try {
            tc->main.Load();
        } catch (const plat::ProgramEnded&) {
        }
        ASSERT_FALSE(tc.Ended()) << tc.app->EndReason();
        const bool linked = kind == test::NotAFile::LinkToAFile;
        EXPECT_EQ(VideoOf(*tc).VideoEnabled, linked ? 0 : -1);
        EXPECT_EQ(tc.TraceHas("ini file is no regular file, taken as absent: " + ini.string()),
                  !linked);
        EXPECT_EQ(std::filesystem::is_symlink(ini), linked);
        if (kind != test::NotAFile::Folder) {
            EXPECT_EQ(plat::GetPrivateProfileString("vidiosetting", "vidiovalue", "x", ini),
                      linked ? "0" : "1");
        }
    }
}

TEST(Startup, LongAccountRunsIntoTheTicket) {
    World w;
    FakeLobby lobby(w.Registry(), "Lobby");
    auto& tc = w.Start({test::CommandLine(1, "ABCDEFGHIJKLMNOPQRST", "xyz")});
    ASSERT_FALSE(tc.Ended());
    const Packet& p = tc->net.LoginPacket;
    EXPECT_EQ(std::string(p.begin() + 16, p.begin() + 32), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(std::string(p.begin() + 32, p.begin() + 35), "xyz");
    EXPECT_EQ(p[35], 'T');  // the account's 20th character is not overwritten by the short ticket
}

TEST(Startup, WithoutALobbyWindowTheFirstRestoreEndsTheClient) {
    World w;
    auto& tc = w.Start({test::CommandLine(1)});
    EXPECT_TRUE(tc.Ended());
    EXPECT_EQ(tc.Status(), ExitStatus::Normal);
}

TEST(Startup, IsFileExistComparesTheExactName) {
    test::TempDir dir;
    std::ofstream(dir.Path() / "Video.ini") << "x";
    std::string path = (dir.Path() / "Video.ini").string();
    EXPECT_TRUE(Is_File_Exist(path, "Video.ini"));
    EXPECT_FALSE(Is_File_Exist(path, "video.ini"));
    EXPECT_FALSE(Is_File_Exist((dir.Path() / "missing.ini").string(), "missing.ini"));
    EXPECT_FALSE(Is_File_Exist(dir.Path().string(), dir.Path().filename().string()));
}

}  // namespace
