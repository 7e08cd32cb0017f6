// Host names of the command line looked up while the table runs: a name server that is slow or
// silent leaves the window ticking, and a name that does not resolve takes the path an unknown
// host always took. The last test puts the system's resolver in front of a name server that
// never answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>

#include "connection/lobby_link.h"
#include "platform/net/resolver.h"
#include "platform/net/winsock.h"
#include "platform/ui/timer.h"
#include "support/table_client.h"
#include "window/main_form.h"

namespace {

// A client whose names are answered by the test's table, and a timer of the test that shows
// whether the loop goes on.
struct SlowNames {
    explicit SlowNames(std::function<std::string(int)> commandLine)
        : table({test::Stage::Created, "player1", 1280, 1024, std::move(commandLine)}),
          world(table.world),
          server(table.server),
          lobby(table.lobby) {}
    test::TestClient& Start() {
        test::TestClient& tc = *table.tc;
        auto resolver = std::make_unique<plat::TableResolver>(world.Loop(), tc.app.get());
        names = resolver.get();
        names->Silence("game.example");
        names->Silence("proxy.example");
        tc.app->SetResolver(std::move(resolver));
        clock = std::make_unique<plat::Timer>(*tc.app, "clock");
        clock->OnTimer = [this] { ++ticks; };
        clock->SetInterval(50);
        clock->SetEnabled(true);
        try {
            tc->main.Load();
        } catch (const plat::ProgramEnded&) {
        }
        return tc;
    }
    static std::function<std::string(int)> Direct(const std::string& host) {
        return [host](int port) {
            return "player1$TICKET$" + host + "$" + std::to_string(port) +
                   "$一号桌$0$$0$$$1$Lobby$Table$0$0$";
        };
    }
    static std::function<std::string(int)> ThroughProxy(const std::string& proxyHost) {
        return [proxyHost](int) {
            return "player1$TICKET$10.0.0.5$7000$一号桌$5$" + proxyHost +
                   "$1080$$$1$Lobby$Table$0$0$";
        };
    }

    test::TableClient table;
    test::World& world;
    test::ScriptedServer& server;
    test::FakeLobby& lobby;
    plat::TableResolver* names = nullptr;
    std::unique_ptr<plat::Timer> clock;
    int ticks = 0;
};

TEST(SlowNames, TheTableRunsWhileTheServersNameIsLookedUp) {
    SlowNames t(SlowNames::Direct("game.example"));
    test::TestClient& tc = t.Start();
    t.world.Advance(10000);
    EXPECT_TRUE(tc->main.Visible());
    EXPECT_EQ(tc->main.Sysmsg[0].List(0), "正在连接服务器...");
    EXPECT_EQ(t.ticks, 200);
    // The connect slot keeps telling the lobby that the client waits for its connection.
    EXPECT_GE(t.lobby.CountPosted(LobbyMsgReconnect), 45);
    EXPECT_EQ(t.server.ConnectionCount(), 0u);
    t.names->Answer("game.example", "127.0.0.1");
    ASSERT_TRUE(t.world.RunUntil(
        [&] { return t.server.ConnectionCount() == 1 && !t.table.Sent(CmdLogin).empty(); }));
    EXPECT_EQ(t.names->LookupsOf("game.example"), 1);
    EXPECT_FALSE(tc.Ended());
}

TEST(SlowNames, AServerNameThatDoesNotResolveLeavesTheClientWaitingForTheLobby) {
    SlowNames t(SlowNames::Direct("gone.example"));
    test::TestClient& tc = t.Start();
    t.world.Advance(5000);
    EXPECT_EQ(tc->main.Winsock1.State(), plat::Winsock::kError);
    EXPECT_EQ(t.ticks, 100);
    EXPECT_GE(t.lobby.CountPosted(LobbyMsgReconnect), 20);
    EXPECT_FALSE(tc.TraceHas("msgbox"));
    EXPECT_FALSE(tc.Ended());
    EXPECT_EQ(t.server.ConnectionCount(), 0u);
}

TEST(SlowNames, AProxyNameFailsTheWayAProxyThatCannotBeReachedFails) {
    struct Case {
        const char* host;
        plat::Millis waitsAtLeast, waitsAtMost;
        int ticksAtLeast;
    };
    // A silent name server is given the ten seconds of the proxy's connection; a name that
    // does not resolve fails at once.
    const Case cases[] = {{"proxy.example", 10000, 10100, 199}, {"unknown.example", 0, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        SlowNames t(SlowNames::ThroughProxy(c.host));
        plat::Millis start = t.world.Loop().Now();
        test::TestClient& tc = t.Start();
        plat::Millis waited = t.world.Loop().Now() - start;
        EXPECT_GE(waited, c.waitsAtLeast);
        EXPECT_LE(waited, c.waitsAtMost);
        EXPECT_GE(t.ticks, c.ticksAtLeast);
        EXPECT_TRUE(tc.TraceHas("msgbox 岱澜麻将: 请求代理失败！"));
        EXPECT_EQ(tc->main.Winsock1.State(), plat::Winsock::kClosed);
        EXPECT_FALSE(tc.Ended());
    }
}

// Runs the check in a child process with a network and a name-server setting of its own: only
// the loopback, and a name server on it that takes every query and answers none. The child's
// exit code: 0 passed, 77 the system does not allow such a child, other: what failed.
int InPrivateNetwork(const std::function<int()>& check) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) ::_exit(77);
        int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq lo{};
        std::strcpy(lo.ifr_name, "lo");
        if (::ioctl(s, SIOCGIFFLAGS, &lo) != 0) ::_exit(77);
        lo.ifr_flags |= IFF_UP;
        if (::ioctl(s, SIOCSIFFLAGS, &lo) != 0) ::_exit(77);
        ::close(s);
        std::string conf = ::testing::TempDir() + "/resolv-" + std::to_string(::getpid());
        std::ofstream(conf) << "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(77);
        }
        // The name server: queries pile up unread.
        int dns = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(53);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(dns, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) ::_exit(77);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SystemResolver, ANameServerThatNeverAnswersLeavesTheLoopTicking) {
    int result = InPrivateNetwork([] {
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        int owner = 0;
        plat::SystemResolver resolver(loop, &owner);
        int ticks = 0;
        std::function<void()> tick = [&] {
            ++ticks;
            loop.ScheduleAt(loop.Now() + 20, tick, &owner);
        };
        loop.ScheduleAt(loop.Now() + 20, tick, &owner);
        bool answered = false;
        auto lookup =
            resolver.Resolve("table.example", [&](std::optional<std::string>) { answered = true; });
        // A loop held by the look-up would not tick at all until the name server's time is up,
        // some seconds; a free one ticks about every 20 ms, less often on a busy machine.
        loop.WaitYielding(500);
        if (answered) return 1;
        if (ticks < 5) return 2;
        // Giving up on the look-up does not wait for the name server either.
        auto start = std::chrono::steady_clock::now();
        lookup.reset();
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1000)) return 3;
        loop.WaitYielding(100);
        return answered ? 4 : 0;
    });
    if (result == 77) GTEST_SKIP() << "no private network here (needs root and namespaces)";
    EXPECT_EQ(result, 0);
}

}  // namespace
