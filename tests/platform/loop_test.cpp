// The event loop and timers under the simulated clock: order, intervals, switching off inside a
// tick, re-entry, yielding waits and blocking sleeps, timers that go with their tick or their
// form; and a blocking sleep under the real clock.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/app.h"
#include "platform/core/window_registry.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "support/world.h"

namespace {

// Members are built in this order because the registry needs the loop and the directory, and the
// app needs the loop and the registry. Timers are locals of the tests, so they are gone before the
// app is.
struct LoopFixture : ::testing::Test {
    test::TempDir dir;
    plat::EventLoop loop{plat::EventLoop::ClockKind::Simulated};
    plat::WindowRegistry registry{loop, dir.Path()};
    plat::App app{loop, registry, plat::AppConfig{}};
};

TEST_F(LoopFixture, TimersTickAtTheirIntervalsInOrder) {
    std::vector<std::string> log;
    plat::Timer fast(app, "fast"), slow(app, "slow");
    fast.SetInterval(50);
    slow.SetInterval(120);
    fast.OnTimer = [&] { log.push_back("f" + std::to_string(loop.Now())); };
    slow.OnTimer = [&] { log.push_back("s" + std::to_string(loop.Now())); };
    fast.SetEnabled(true);
    slow.SetEnabled(true);
    loop.Advance(250);
    // The clock starts at 0. Multiples of 50 and of 120 never meet up to 250, so the order is
    // fully fixed, and the last entry shows that Advance also runs a timer due exactly at its end.
    EXPECT_EQ(log,
              (std::vector<std::string>{"f50", "f100", "s120", "f150", "f200", "s240", "f250"}));
}

TEST_F(LoopFixture, NoTimerTicksFasterThanTheTenMillisecondFloor) {
    for (int interval : {1, 9, 10, 15}) {
        std::vector<plat::Millis> at;
        plat::Timer t(app, "t");
        t.SetInterval(interval);
        t.OnTimer = [&] { at.push_back(loop.Now()); };
        // The clock runs on from case to case, so the expected times count from here. Intervals 1
        // and 9 tick at 10, 20 and 30 ms after the start, like 10 itself; 15 ticks at 15 and 30.
        const plat::Millis start = loop.Now();
        t.SetEnabled(true);
        loop.Advance(30);
        t.SetEnabled(false);
        const plat::Millis step = std::max(interval, 10);
        std::vector<plat::Millis> expected;
        for (plat::Millis when = start + step; when <= start + 30; when += step)
            expected.push_back(when);
        EXPECT_EQ(at, expected) << interval;
        EXPECT_EQ(t.Interval(), interval) << "kept as set";
    }
}

// Left on, the timer would tick ten times in these 100 ms. The loop must not schedule the next
// tick over the handler's own switching off.
TEST_F(LoopFixture, ATimerSwitchedOffInItsTickStaysOff) {
    int ticks = 0;
    plat::Timer t(app, "t");
    t.SetInterval(10);
    t.OnTimer = [&] {
        ++ticks;
        t.SetEnabled(false);
    };
    t.SetEnabled(true);
    loop.Advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t.Enabled());
}

TEST_F(LoopFixture, SwitchingOffAndOnInsideTheTickRestartsTheInterval) {
    std::vector<plat::Millis> at;
    plat::Timer t(app, "t");
    t.SetInterval(50);
    t.OnTimer = [&] {
        t.SetEnabled(false);
        at.push_back(loop.Now());
        loop.SleepBlocking(20);  // the tick's own work takes time
        t.SetEnabled(true);
    };
    t.SetEnabled(true);
    loop.Advance(200);
    // The new interval counts from the switching on, not from the tick: a tick at 50 works until
    // 70, so the next comes at 70 + 50 = 120, then at 190. That one ends at 210, past the 200
    // asked for.
    EXPECT_EQ(at, (std::vector<plat::Millis>{50, 120, 190}));
}

TEST_F(LoopFixture, ATickDoesNotReEnterItselfDuringAYieldingWait) {
    int depth = 0, maxDepth = 0, ticks = 0;
    plat::Timer t(app, "t");
    t.SetInterval(10);
    t.OnTimer = [&] {
        ++ticks;
        // A tick nested in the first one's wait would find depth at 1 and raise maxDepth to 2.
        maxDepth = std::max(maxDepth, ++depth);
        if (ticks == 1) loop.WaitYielding(100);
        --depth;
    };
    t.SetEnabled(true);
    loop.Advance(300);
    EXPECT_EQ(maxDepth, 1);
    // The first tick alone would satisfy the depth check, so this makes sure the timer goes on
    // after the wait.
    EXPECT_GT(ticks, 10);
}

TEST_F(LoopFixture, YieldingWaitRunsOtherEventsBlockingSleepDoesNot) {
    int ticks = 0;
    plat::Timer t(app, "t");
    t.SetInterval(100);
    t.OnTimer = [&] { ++ticks; };
    t.SetEnabled(true);
    loop.WaitYielding(350);
    // Ticks at 100, 200 and 300 fall into the wait. The sleep then passes ten more due times, 400
    // to 1300, without running one, although the clock moves on by the full 1000.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(loop.Now(), 350);
    loop.SleepBlocking(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(loop.Now(), 1350);
}

TEST(RealClockLoop, ABlockingSleepPresentsTheWindowFirstAndRunsNothing) {
    plat::EventLoop loop{plat::EventLoop::ClockKind::Real};
    int pumps = 0, ticks = 0;
    // The sleep of 5 ms is shorter than the pump's interval of 10, so the one call counted must
    // come from the start of the sleep and not from the interval running out.
    loop.SetPump([&] { ++pumps; }, 10);
    loop.ScheduleAt(
        loop.Now(), [&] { ++ticks; }, nullptr);
    loop.SleepBlocking(5);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(ticks, 0) << "a due timer waits for the end of the sleep";
    // The pump refers to locals that are destroyed before the loop, so it is taken out first.
    loop.SetPump(nullptr, 0);
}

TEST(RealClockLoop, ALongBlockingSleepKeepsPresentingAndRunsNoHandler) {
    plat::EventLoop loop{plat::EventLoop::ClockKind::Real};
    plat::Lifetime poster;
    int pumps = 0, ticks = 0, input = 0;
    bool blocked = true;
    // The presenter queues what it takes from the window system as posted calls.
    loop.SetPump(
        [&] {
            ++pumps;
            // Once false, the flag stays false, so a single presentation outside the blocked state
            // is enough to fail the check.
            blocked = blocked && loop.Blocked();
            loop.Post([&] { ++input; }, nullptr, poster);
        },
        20);
    loop.ScheduleAt(
        loop.Now() + 30, [&] { ++ticks; }, nullptr);
    // Long enough that five presentations come however late a busy machine wakes the thread.
    const plat::Millis start = loop.Now();
    loop.SleepBlocking(1000);
    EXPECT_GE(loop.Now() - start, 1000);
    EXPECT_GE(pumps, 5) << "the windows are presented all through the sleep";
    EXPECT_EQ(ticks, 0) << "no timer runs inside the sleep";
    EXPECT_EQ(input, 0) << "the input taken meanwhile waits for the end of the sleep";
    EXPECT_TRUE(blocked) << "the presenter knows the thread sleeps";
    EXPECT_FALSE(loop.Blocked());
    // What the sleep held back runs here: the timer that fell due after 30 ms runs once, however
    // long it is overdue, and each presentation's posted call is delivered, hence at least five.
    loop.DoEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_GE(input, 5);
    loop.SetPump(nullptr, 0);
}

// Zero is not raised to the ten-millisecond floor as an interval of 1 is; with the floor there
// would be 100 ticks here. The timer is enabled but left at the interval it was built with.
TEST_F(LoopFixture, IntervalZeroNeverTicks) {
    int ticks = 0;
    plat::Timer t(app, "t");
    t.OnTimer = [&] { ++ticks; };
    t.SetEnabled(true);
    loop.Advance(1000);
    EXPECT_EQ(ticks, 0);
}

TEST_F(LoopFixture, EndingTheProgramDropsItsTimersAndUnwinds) {
    int ticks = 0;
    plat::Timer t(app, "t");
    t.SetInterval(10);
    t.OnTimer = [&] {
        ++ticks;
        app.End(3, "test");
    };
    t.SetEnabled(true);
    // Ending the program inside the tick must not throw out of Advance, or the checks below would
    // never run. Nine more ticks would have been due by 100 ms.
    loop.Advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(app.Ended());
    EXPECT_EQ(app.ExitCode(), 3);
    EXPECT_EQ(app.TraceLines().back(), "end 3: test");
}

TEST_F(LoopFixture, ATimerMayBeDestroyedByItsOwnTick) {
    // After destroying its timer the tick goes on with what it captured, or leaves by an error.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "leaving by an error" : "returning");
        auto t = std::make_unique<plat::Timer>(app, "t");
        int ticks = 0, after = 0;
        t->SetInterval(10);
        // The value of fails lives in the callable itself, so reading it after the reset needs the
        // loop to keep the callable alive until the tick returns. In the failing pass the error
        // must also stop inside Advance.
        t->OnTimer = [&ticks, &after, &t, fails] {
            ++ticks;
            t.reset();
            ++after;
            if (fails) throw plat::RuntimeError(5, "after the timer went");
        };
        t->SetEnabled(true);
        loop.Advance(100);
        EXPECT_FALSE(t);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(loop.PendingTimers(), 0u);
    }
}

TEST_F(LoopFixture, UnloadingAFormStopsItsTimers) {
    struct TimerForm : plat::Form {
        // The timer is given the form instead of the app, which ties it to the form's unloading.
        // The Form base is complete before the member is built, so passing *this is sound.
        explicit TimerForm(plat::App& a) : Form(a, "frmTimer"), tick(*this, "tick") {}
        plat::Timer tick;
    };
    enum class Ends { Unloaded, UnloadedByItsTick, DestroyedByItsTick };
    for (Ends how : {Ends::Unloaded, Ends::UnloadedByItsTick, Ends::DestroyedByItsTick}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto f = std::make_unique<TimerForm>(app);
        f->Load();
        int ticks = 0;
        f->tick.SetInterval(10);
        // Ticks come at 10 and 20, and the second ends the form in two of the cases; in the third
        // the test unloads it at 25, before the tick due at 30. So each case must stop at two.
        f->tick.OnTimer = [&] {
            ++ticks;
            if (ticks < 2) return;
            if (how == Ends::UnloadedByItsTick) f->Unload();
            if (how == Ends::DestroyedByItsTick) f.reset();
        };
        f->tick.SetEnabled(true);
        loop.Advance(25);
        if (how == Ends::Unloaded) f->Unload();
        loop.Advance(100);
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(loop.PendingTimers(), 0u);
        if (how == Ends::DestroyedByItsTick) {
            EXPECT_FALSE(f);
            continue;
        }
        EXPECT_FALSE(f->Loaded());
        EXPECT_FALSE(f->tick.Enabled());
        // Loaded again, the form's code starts the timer anew.
        f->Load();
        // Unloading cleared only the enabled state: interval and handler are still set, so one
        // tick follows after 10 ms. In the case that unloads by its tick, this third tick unloads
        // the form again.
        f->tick.SetEnabled(true);
        loop.Advance(10);
        EXPECT_EQ(ticks, 3);
    }
}

TEST_F(LoopFixture, RandomComesFromTheInjectedSource) {
    loop.SetRandomSource([] { return 0.25; });
    EXPECT_EQ(loop.Random(), 0.25);
    loop.SetRandomSource([] { return 1.0; });  // out of range is clamped into [0, 1)
    // A source giving 1.0 yields 0.0, not the largest value below 1.
    EXPECT_EQ(loop.Random(), 0.0);
}

TEST_F(LoopFixture, TickCountWraps) {
    loop.SetTickBase(0xFFFFFFF0u);
    loop.Advance(32);
    // The count is 32 bits wide: 0xFFFFFFF0 is 16 short of the wrap, so 32 ms later it stands at
    // 16.
    EXPECT_EQ(loop.TickCount(), 16u);
}

}  // namespace
