// Windows found by caption and reached by messages, within this process and from another one;
// connections from other users refused, connections that hold back their message, and the order
// of one program's messages.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/window_registry.h"
#include "platform/ui/form.h"
#include "support/files.h"
#include "support/real_clock.h"
#include "support/world.h"

namespace {

// Runs the world's loop for another process until it exits; its wait status (-1 when it has not
// exited by the real clock's deadline).
int ServeUntilExit(test::World& w, pid_t child) {
    int status = -1;
    test::WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, test::kRealWaitMs,
                    [&] { w.Loop().DoEvents(); }, 10);
    w.Loop().DoEvents();
    return status;
}

// The lobby's window, registered in the world's process: it takes each message to `seen` and
// answers 7.
int32_t RegisterLobby(test::World& w,
                      std::function<void(int32_t msg, int32_t wParam, bool sent)> seen) {
    return w.Registry().Register(
        "Lobby",
        [seen = std::move(seen)](int32_t msg, int32_t wp, int32_t, bool sent) {
            seen(msg, wp, sent);
            return 7;
        },
        nullptr);
}

TEST(Registry, FindPostAndSendWithinTheProcess) {
    test::World w;
    std::vector<std::pair<int32_t, bool>> got;
    int32_t h = w.Registry().Register(
        "Hall",
        [&](int32_t msg, int32_t, int32_t, bool sent) {
            got.push_back({msg, sent});
            return 42;
        },
        nullptr);
    EXPECT_EQ(w.Registry().Find("hall").handle, h);  // captions match without regard to case
    EXPECT_EQ(w.Registry().Find("").handle, 0);
    EXPECT_EQ(w.Registry().Find("Other").handle, 0);
    EXPECT_EQ(w.Registry().Send(h, 5, 0, 0), 42);
    EXPECT_TRUE(w.Registry().Post(h, 6, 0, 0));
    EXPECT_EQ(got.size(), 1u);  // a posted message waits for the loop
    w.Loop().DoEvents();
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, bool>>{{5, true}, {6, false}}));
    w.Registry().Unregister(h);
    EXPECT_EQ(w.Registry().Find("Hall").handle, 0);
    EXPECT_FALSE(w.Registry().Post(h, 6, 0, 0));
    EXPECT_FALSE(w.Registry().Send(h, 6, 0, 0).has_value());
}

TEST(Registry, CaptionChangesAreSeen) {
    test::World w;
    int32_t h = w.Registry().Register(
        "A", [](int32_t, int32_t, int32_t, bool) { return 0; }, nullptr);
    w.Registry().SetCaption(h, "B");
    EXPECT_EQ(w.Registry().Find("A").handle, 0);
    EXPECT_EQ(w.Registry().Find("B").handle, h);
}

TEST(Registry, AnotherProcessFindsSendsAndPosts) {
    test::World w;
    std::vector<std::tuple<int32_t, int32_t, bool>> got;
    int32_t h = RegisterLobby(w, [&](int32_t msg, int32_t wp, bool sent) {
        got.push_back({msg, wp, sent});
    });
    pid_t child = ::fork();
    if (child == 0) {
        // The other process has its own loop and registry on the same folder.
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        plat::WindowRegistry reg(loop, w.RuntimeDir());
        int32_t found = reg.Find("Lobby").handle;
        bool ok = found == h && reg.Post(found, 1127, 0, 0);
        auto answer = reg.Send(found, plat::kWmSysCommand, plat::kScRestore, 0);
        ::_exit(ok && answer == 7 ? 0 : 1);
    }
    int status = ServeUntilExit(w, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_tuple(1127, 0, false));
    EXPECT_EQ(got[1], std::make_tuple(plat::kWmSysCommand, plat::kScRestore, true));
}

TEST(Registry, WindowsOfADeadProcessAreGone) {
    test::World w;
    pid_t child = ::fork();
    if (child == 0) {
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        plat::WindowRegistry reg(loop, w.RuntimeDir());
        reg.Register(
            "Ghost", [](int32_t, int32_t, int32_t, bool) { return 0; }, nullptr);
        ::_exit(0);  // exits without unregistering
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(w.Registry().Find("Ghost").handle, 0);
}

// Whatever else stands among the windows' entries (a named pipe, a folder, a link, a file that
// says no process) is passed over, and a look-up never waits on it.
TEST(Registry, EntriesThatAreNoWindowsAreSkippedWithoutWaiting) {
    test::World w;
    const int32_t h = w.Registry().Register(
        "Hall", [](int32_t, int32_t, int32_t, bool) { return 0; }, nullptr);
    const std::filesystem::path windows = w.RuntimeDir() / "windows";
    for (test::NotAFile kind : test::kNotAFile) {
        SCOPED_TRACE(test::Describe(kind));
        const std::filesystem::path entry = windows / "1.win";
        test::PutInPlaceOfAFile(entry, kind, std::to_string(::getpid()) + "\nHall");
        test::PipeUnblocker unblocker(entry);
        EXPECT_EQ(w.Registry().Find("Hall").handle, h);
        EXPECT_EQ(w.Registry().FindByProcess(::getpid()), h);
        EXPECT_FALSE(unblocker.HeldUp());
        std::filesystem::remove_all(entry);
    }
    for (const char* text : {"", "\nHall", "12x\nHall", "99999999999\nHall", "-5\nHall"}) {
        SCOPED_TRACE(text);
        test::WriteAll(windows / "1.win", text);
        EXPECT_EQ(w.Registry().Find("Hall").handle, h);
    }
}

// A registry folder that cannot be read for now (here: no descriptor left to read it with)
// tells neither way: the look-up says so, and what it could not read and why, rather than that
// there is no such window. Read again, it finds the window.
TEST(Registry, AFolderThatCannotBeReadIsNoAnswer) {
    using Outcome = plat::WindowRegistry::Lookup::Outcome;
    test::World w;
    const int32_t h = w.Registry().Register(
        "Hall", [](int32_t, int32_t, int32_t, bool) { return 0; }, nullptr);
    EXPECT_EQ(w.Registry().Find("Other").outcome, Outcome::NoSuchWindow);
    {
        test::NoMoreOpenFiles limit;
        ASSERT_TRUE(limit.Ok());
        for (const char* caption : {"Hall", "Other"}) {
            SCOPED_TRACE(caption);
            const plat::WindowRegistry::Lookup found = w.Registry().Find(caption);
            EXPECT_EQ(found.outcome, Outcome::Unreadable);
            EXPECT_EQ(found.handle, 0);
            EXPECT_EQ(found.error, EMFILE);
            EXPECT_EQ(found.unread, w.RuntimeDir() / "windows");
        }
    }
    const plat::WindowRegistry::Lookup found = w.Registry().Find("Hall");
    EXPECT_EQ(found.outcome, Outcome::Found);
    EXPECT_EQ(found.handle, h);
}

// A window of another process found before is still reached, on the connection kept to it,
// while the registry cannot be read: its entry unread is no window gone.
TEST(Registry, AWindowFoundBeforeIsReachedWhileTheRegistryCannotBeRead) {
    test::World w;
    std::vector<int32_t> got;
    RegisterLobby(w, [&](int32_t msg, int32_t, bool) { got.push_back(msg); });
    pid_t child = ::fork();
    if (child == 0) {
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        plat::WindowRegistry reg(loop, w.RuntimeDir());
        const int32_t lobby = reg.Find("Lobby").handle;
        bool ok = lobby != 0 && reg.Post(lobby, 1125, 0, 0);
        test::NoMoreOpenFiles limit;
        ok = ok && limit.Ok() &&
             reg.Find("Lobby").outcome == plat::WindowRegistry::Lookup::Outcome::Unreadable;
        ok = ok && reg.Post(lobby, 1127, 0, 0) &&
             reg.Send(lobby, plat::kWmSysCommand, plat::kScRestore, 0) == 7;
        ::_exit(ok ? 0 : 1);
    }
    int status = ServeUntilExit(w, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(got, (std::vector<int32_t>{1125, 1127, plat::kWmSysCommand}));
}

// Connects to a window's socket as a raw peer would; -1 when refused.
int ConnectRaw(const std::string& name) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name.data(), std::min(name.size(), sizeof addr.sun_path - 2));
    auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                      std::min(name.size(), sizeof addr.sun_path - 2));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteText(int fd, const std::string& text) {
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

TEST(Registry, OnlyProcessesOfTheSameUserReachAWindow) {
    struct Case {
        const char* name;
        uid_t user;  // the sender's user; the test's own when it cannot change users
        bool reached;
    };
    const bool root = ::geteuid() == 0;
    const Case cases[] = {{"same user", ::geteuid(), true}, {"another user", 65534, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.user != ::geteuid() && !root) {
            std::cout << "[  SKIPPED ] another user: only root can send as another user\n";
            continue;
        }
        test::World w;
        int calls = 0;
        int32_t h = w.Registry().Register(
            "Table",
            [&](int32_t, int32_t, int32_t, bool) {
                ++calls;
                return 9;
            },
            nullptr);
        std::string name = w.Registry().SocketName(h);
        pid_t child = ::fork();
        if (child == 0) {
            // The peer's credentials are those of connect(): the user changes first.
            if (c.user != ::geteuid() && ::setuid(c.user) != 0) ::_exit(2);
            // A refused connection may be closed before its line is written.
            int posted = ConnectRaw(name);
            if (posted < 0) ::_exit(3);
            WriteText(posted, "P 16 0 0\n");
            ::close(posted);
            int sent = ConnectRaw(name);
            if (sent < 0) ::_exit(3);
            char reply[16] = {};
            ssize_t n = WriteText(sent, "S 5 0 0\n") ? ::recv(sent, reply, sizeof reply - 1, 0) : 0;
            ::_exit(n > 0 && std::string(reply) == "R 9\n" ? 0 : 1);
        }
        int status = ServeUntilExit(w, child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.reached ? 0 : 1);  // answered, or closed unanswered
        EXPECT_EQ(calls, c.reached ? 2 : 0);
    }
}

TEST(Registry, TheCredentialCheckSeesThePeersUser) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(plat::PeerUser(pair[0]), ::geteuid());
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_EQ(plat::PeerUser(-1), std::nullopt);
}

TEST(Registry, AConnectionThatHoldsBackItsMessageDoesNotHoldTheLoop) {
    test::World w;
    std::vector<int32_t> got;
    int32_t h = w.Registry().Register(
        "Table",
        [&](int32_t msg, int32_t, int32_t, bool) {
            got.push_back(msg);
            return 0;
        },
        nullptr);
    std::string name = w.Registry().SocketName(h);
    // One peer connects and says nothing; another sends its line in two parts.
    int silent = ConnectRaw(name);
    int slow = ConnectRaw(name);
    ASSERT_GE(silent, 0);
    ASSERT_GE(slow, 0);
    ASSERT_TRUE(WriteText(slow, "P 11"));
    auto started = std::chrono::steady_clock::now();
    w.Loop().DoEvents();
    // Far less than the line's own wait, however busy the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(plat::WindowRegistry::kLineWaitMs) / 2);
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(WriteText(slow, "27 0 0\n"));
    w.Advance(10);
    EXPECT_EQ(got, (std::vector<int32_t>{1127}));
    // The silent one is closed once its time is up.
    char byte;
    EXPECT_EQ(::recv(silent, &byte, 1, MSG_DONTWAIT), -1);
    w.Advance(plat::WindowRegistry::kLineWaitMs);
    EXPECT_EQ(::recv(silent, &byte, 1, MSG_DONTWAIT), 0);
    ::close(silent);
    ::close(slow);
}

// A program keeps its connection to a window and writes every message on it: the window takes a
// connection's lines in order however they are cut and delayed, a line still coming holds back
// neither the loop nor another connection, and a connection idle between lines stays open.
TEST(Registry, EachConnectionsLinesArriveInOrderHoweverTheyAreCut) {
    test::World w;
    std::vector<int32_t> got;
    int32_t h = w.Registry().Register(
        "Table",
        [&](int32_t msg, int32_t, int32_t, bool) {
            got.push_back(msg);
            return 9;
        },
        nullptr);
    std::string name = w.Registry().SocketName(h);
    int kept = ConnectRaw(name);
    int other = ConnectRaw(name);
    ASSERT_GE(kept, 0);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(WriteText(kept, "P 22 0"));
    w.Advance(10);
    ASSERT_TRUE(WriteText(other, "P 1125 0 0\n"));
    w.Advance(10);
    EXPECT_EQ(got, (std::vector<int32_t>{1125}));
    ASSERT_TRUE(WriteText(kept, " 0\nP 771 0 0\nP 10"));
    w.Advance(10);
    EXPECT_EQ(got, (std::vector<int32_t>{1125, 22, 771}));
    ASSERT_TRUE(WriteText(kept, "24 0 0\n"));
    w.Advance(10);
    EXPECT_EQ(got, (std::vector<int32_t>{1125, 22, 771, 1024}));

    // Long idle, the connection still carries a post and a send with its answer.
    w.Advance(plat::WindowRegistry::kLineWaitMs * 5);
    ASSERT_TRUE(WriteText(kept, "P 1127 0 0\nS 5 0 0\n"));
    w.Advance(10);
    EXPECT_EQ(got, (std::vector<int32_t>{1125, 22, 771, 1024, 1127, 5}));
    char reply[16] = {};
    EXPECT_EQ(::recv(kept, reply, sizeof reply - 1, MSG_DONTWAIT), 4);
    EXPECT_EQ(std::string(reply), "R 9\n");
    ::close(kept);
    ::close(other);
}

TEST(Registry, ASendToAWindowThatNeverAnswersGivesUpInTime) {
    test::World w;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // A window whose program never turns its loop again.
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        plat::WindowRegistry reg(loop, w.RuntimeDir());
        reg.Register(
            "Hung", [](int32_t, int32_t, int32_t, bool) { return 1; }, nullptr);
        char go = 1;
        if (::write(ready[1], &go, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    int32_t h = w.Registry().Find("Hung").handle;
    ASSERT_NE(h, 0);
    auto started = std::chrono::steady_clock::now();
    auto answer = w.Registry().Send(h, plat::kWmSysCommand, plat::kScRestore, 0);
    auto waited = std::chrono::steady_clock::now() - started;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(answer, 0);  // delivered, unanswered
    EXPECT_GE(waited, plat::WindowRegistry::kSendWait);
    EXPECT_LT(waited, plat::WindowRegistry::kSendWait * 3);
}

// A program posts to a window of another in bursts, as the client posts 0x16 and then 0x303 in
// one run of its connect slot: the window takes the messages in the order they were posted,
// whatever the loop of the window is doing when they come.
TEST(Registry, PostsFromAnotherProcessArriveInTheOrderPosted) {
    constexpr int kPosts = 2000;
    test::World w;
    std::vector<std::pair<int32_t, int32_t>> got;
    w.Registry().Register(
        "Lobby",
        [&](int32_t msg, int32_t wp, int32_t, bool) {
            got.push_back({msg, wp});
            return 0;
        },
        nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        plat::WindowRegistry reg(loop, w.RuntimeDir());
        int32_t lobby = reg.Find("Lobby").handle;
        bool ok = lobby != 0;
        for (int i = 0; ok && i < kPosts; ++i) {
            ok = reg.Post(lobby, i % 2 == 0 ? 0x16 : 0x303, i, 0);
            // Now and then a pause, so that the window's loop meets the stream at every point.
            if (i % 37 == 0) ::usleep(200);
        }
        ::_exit(ok ? 0 : 1);
    }
    // The window turns its loop as fast as it can: it meets connections before their lines.
    int status = -1;
    test::WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, test::kRealWaitMs,
                    [&] { w.Loop().DoEvents(); }, 0);
    test::WaitUntil([&] { return got.size() >= static_cast<size_t>(kPosts); }, test::kRealWaitMs,
                    [&] { w.Loop().DoEvents(); }, 1);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(got.size(), static_cast<size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) {
        EXPECT_EQ(got[i], std::make_pair(i % 2 == 0 ? 0x16 : 0x303, i)) << i;
    }
}

TEST(Registry, InstanceLockIsHeldOnce) {
    test::World w;
    std::string fault;
    int fd = w.Registry().TryLock("instance", fault);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(w.Registry().TryLock("instance", fault), -1);
    ::close(fd);
    int again = w.Registry().TryLock("instance", fault);
    EXPECT_GE(again, 0);
    ::close(again);
    EXPECT_EQ(fault, "");
}

}  // namespace
