// Windows found by caption and reached by messages, within this process and from another one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/form.h"
#include "platform/window_registry.h"
#include "support/world.h"

namespace {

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
    EXPECT_EQ(w.Registry().Find("hall"), h);  // captions match without regard to case
    EXPECT_EQ(w.Registry().Find(""), 0);
    EXPECT_EQ(w.Registry().Find("Other"), 0);
    EXPECT_EQ(w.Registry().Send(h, 5, 0, 0), 42);
    EXPECT_TRUE(w.Registry().Post(h, 6, 0, 0));
    EXPECT_EQ(got.size(), 1u);  // a posted message waits for the loop
    w.Loop().DoEvents();
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, bool>>{{5, true}, {6, false}}));
    w.Registry().Unregister(h);
    EXPECT_EQ(w.Registry().Find("Hall"), 0);
    EXPECT_FALSE(w.Registry().Post(h, 6, 0, 0));
    EXPECT_FALSE(w.Registry().Send(h, 6, 0, 0).has_value());
}

TEST(Registry, CaptionChangesAreSeen) {
    test::World w;
    int32_t h = w.Registry().Register(
        "A", [](int32_t, int32_t, int32_t, bool) { return 0; }, nullptr);
    w.Registry().SetCaption(h, "B");
    EXPECT_EQ(w.Registry().Find("A"), 0);
    EXPECT_EQ(w.Registry().Find("B"), h);
}

TEST(Registry, AnotherProcessFindsSendsAndPosts) {
    test::World w;
    std::vector<std::tuple<int32_t, int32_t, bool>> got;
    int32_t h = w.Registry().Register(
        "Lobby",
        [&](int32_t msg, int32_t wp, int32_t, bool sent) {
            got.push_back({msg, wp, sent});
            return 7;
        },
        nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        // The other process has its own loop and registry on the same folder.
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        plat::WindowRegistry reg(loop, w.RuntimeDir());
        int32_t found = reg.Find("Lobby");
        bool ok = found == h && reg.Post(found, 1127, 0, 0);
        auto answer = reg.Send(found, plat::kWmSysCommand, plat::kScRestore, 0);
        ::_exit(ok && answer == 7 ? 0 : 1);
    }
    // Serve the other process until it is done.
    int status = -1;
    for (int i = 0; i < 500; ++i) {
        w.Loop().DoEvents();
        if (::waitpid(child, &status, WNOHANG) == child) break;
        ::usleep(10000);
    }
    w.Loop().DoEvents();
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
    EXPECT_EQ(w.Registry().Find("Ghost"), 0);
}

TEST(Registry, InstanceLockIsHeldOnce) {
    test::World w;
    int fd = w.Registry().TryLock("instance");
    EXPECT_GE(fd, 0);
    EXPECT_EQ(w.Registry().TryLock("instance"), -1);
    ::close(fd);
    int again = w.Registry().TryLock("instance");
    EXPECT_GE(again, 0);
    ::close(again);
}

}  // namespace
