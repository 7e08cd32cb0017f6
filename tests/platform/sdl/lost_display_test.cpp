// The loss of the X display. Once the program has ended, as a logout that ends the client and
// then closes its windows may meet it: the process ends with the status of the program's own
// end, and nothing reaches the client, which is gone before its windows are closed. And at each
// moment of a program's life on a display of its own (Xvfb, ended by the test): while SDL starts,
// with the first window, while a message box waits, after the end with the windows open and as
// the display closes: the process ends with the right status, its end in the trace. (The loss
// while the real client plays is a test of the real program, in tests/e2e.)
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/client.h"
#include "platform/core/errors.h"
#include "platform/core/window_registry.h"
#include "platform/core/write_signals.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/sdl/video_session.h"
#include "platform/sdl/x11_display_lost.h"
#include "platform/ui/form.h"
#include "support/files.h"
#include "support/real_clock.h"
#include "support/world.h"
#include "support/x_message_box.h"
#include "support/x_server.h"

namespace {

// The status with which a child process that meets the loss of the display ends; -1 when it
// did not exit.
int StatusAfterLostDisplay(plat::App& app) {
    const pid_t child = ::fork();
    if (child == 0) plat::sdl::EndAfterLostDisplay(app);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(LostDisplay, AfterTheProgramHasEndedTheProcessEndsWithItsStatusAndReachesNothing) {
    test::World w;
    test::FakeLobby lobby(w.Registry(), "Lobby");
    test::TestClient& tc = w.Start({test::CommandLine(1)});
    ASSERT_FALSE(tc.Ended());
    const int restores = lobby.Restores();
    try {
        EndProgram(*tc, "the server refused the log-in", ExitStatus::LoginRefused);
    } catch (const plat::ProgramEnded&) {
    }
    // The failure hook is not called once the program has ended (this one would end the process
    // at once with a status of its own).
    w.Loop().SetFailureHook([](plat::EventLoop::Owner, const char*) { ::_exit(99); });
    EXPECT_EQ(StatusAfterLostDisplay(*tc.app), static_cast<int>(ExitStatus::LoginRefused));
    // The program's own hook, as the real program sets it; then the client goes, as it goes
    // before the presenter closes its windows.
    const auto hook = EndAfterUnhandledErrors(*tc);
    w.Loop().SetFailureHook(hook);
    tc.client.reset();
    hook(nullptr, "the connection to the display was lost");
    EXPECT_EQ(lobby.Restores(), restores) << "the client gone is not reached";
    EXPECT_EQ(StatusAfterLostDisplay(*tc.app), static_cast<int>(ExitStatus::LoginRefused));
    EXPECT_EQ(tc.app->EndReason(), "the server refused the log-in");
}

// When the display goes in a program's life.
enum class Moment {
    WhileSdlStarts,            // SDL's video runs, no window yet
    WithTheFirstWindow,        // a window is being made and drawn
    WhileABoxWaits,            // a message box is shown and waits for its answer
    AfterTheEndWindowsOpen,    // the program has ended; its windows close
    AfterTheEndDisplayCloses,  // the program has ended, its windows are closed; SDL closes the
                               // display
};

struct LossCase {
    const char* what;
    Moment when;
    bool hook;  // the program has set its failure hook, which ends it as a run-time error
    int status;
    const char* end;  // the trace's end line
};

constexpr const char* kLost = "the connection to the display was lost";
constexpr const char* kRefused = "the server refused the log-in";

// What the child process does: a program on the display `display`, as the real one is put
// together (the app, SDL's video session, then the presenter), which asks the test to end the
// display at the case's moment (a byte on `lose`, the answer on `gone`) and meets the loss.
// Ends with 77 when it never meets it.
[[noreturn]] void RunProgram(const LossCase& k, const std::string& display,
                             const std::filesystem::path& folder, int lose, int gone) {
    plat::LetRefusedWritesFail();
    ::setenv("DISPLAY", display.c_str(), 1);
    auto loseTheDisplay = [lose, gone] {
        char byte = 'x';
        if (::write(lose, &byte, 1) != 1 || ::read(gone, &byte, 1) != 1) ::_exit(80);
    };
    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    plat::WindowRegistry registry(loop, folder / "runtime");
    plat::AppConfig config;
    config.programFolder = folder;
    config.tracePath = folder / "trace.txt";
    config.keepTraceLines = false;
    config.headless = false;
    plat::App app(loop, registry, config);
    if (k.hook) {
        loop.SetFailureHook([&app](plat::EventLoop::Owner, const char* what) {
            app.End(1, std::string("unhandled run-time error: ") + what);
        });
    }
    auto video = std::make_unique<plat::sdl::VideoSession>(app, "x11");
    if (!video->Ok()) ::_exit(81);
    auto presenter = plat::sdl::SdlPresenter::Open(app, "x11");
    if (!presenter) ::_exit(82);
    presenter->Install();
    if (k.when == Moment::WhileSdlStarts) loseTheDisplay();
    plat::Form table(app, "table");
    table.Move(100 * 15, 100 * 15, 400 * 15, 300 * 15);
    table.Show();
    if (k.when == Moment::WithTheFirstWindow) loseTheDisplay();
    test::WaitUntil([&] { return presenter->WindowOf(table) != nullptr; }, test::kRealWaitMs,
                    [&] { presenter->Pump(); });
    if (k.when == Moment::WhileABoxWaits) {
        std::thread person([&] {
            test::MessageBoxShown("警告");
            loseTheDisplay();
        });
        person.detach();
        presenter->ShowMessageBox("本游戏需从游戏大厅中启动！", "警告");
    }
    if (k.when == Moment::AfterTheEndWindowsOpen || k.when == Moment::AfterTheEndDisplayCloses) {
        try {
            app.End(4, kRefused);
        } catch (const plat::ProgramEnded&) {
        }
        if (k.when == Moment::AfterTheEndWindowsOpen) loseTheDisplay();
        presenter.reset();
        if (k.when == Moment::AfterTheEndDisplayCloses) loseTheDisplay();
        video.reset();
    } else {
        // Whatever still talks to the display meets its loss.
        test::WaitUntil([] { return false; }, 3000, [&] { presenter->Pump(); });
    }
    ::_exit(77);
}

TEST(LostDisplay, AtEachMomentTheProcessEndsWithTheRightStatusAndItsEndInTheTrace) {
    const std::string unhandled = std::string("end 1: unhandled run-time error: ") + kLost;
    const LossCase cases[] = {
        {"while SDL starts, before the program's hook", Moment::WhileSdlStarts, false, 1,
         "end 1: the connection to the display was lost"},
        {"while SDL starts", Moment::WhileSdlStarts, true, 1, unhandled.c_str()},
        {"with the first window", Moment::WithTheFirstWindow, true, 1, unhandled.c_str()},
        {"while a box waits", Moment::WhileABoxWaits, true, 1, unhandled.c_str()},
        {"after the end, the windows open", Moment::AfterTheEndWindowsOpen, true, 4,
         "end 4: the server refused the log-in"},
        {"after the end, as the display closes", Moment::AfterTheEndDisplayCloses, true, 4,
         "end 4: the server refused the log-in"},
    };
    for (const LossCase& k : cases) {
        SCOPED_TRACE(k.what);
        test::XServer x;
        if (std::string why = x.Start(); !why.empty()) GTEST_SKIP() << why;
        // The child opens the display of its own: SDL's video is not running here.
        ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        test::TempDir folder;
        int lose[2], gone[2];
        ASSERT_EQ(::pipe2(lose, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(gone, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunProgram(k, x.Name(), folder.Path(), lose[1], gone[0]);
        ::close(lose[1]);
        ::close(gone[0]);
        // The display goes when the program asks for it.
        pollfd asked{lose[0], POLLIN, 0};
        char byte = 0;
        const bool wasAsked =
            ::poll(&asked, 1, test::kRealWaitMs) == 1 && ::read(lose[0], &byte, 1) == 1;
        EXPECT_TRUE(wasAsked) << "the program reached the moment";
        x.End();
        // The program goes on (it may have met the loss already and gone).
        const ssize_t told = ::write(gone[1], &byte, 1);
        (void)told;
        std::optional<int> status;
        test::WaitUntil([&] {
            int s = 0;
            if (::waitpid(child, &s, WNOHANG) == child) {
                status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
            }
            return status.has_value();
        });
        ::close(lose[0]);
        ::close(gone[1]);
        if (!status) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        EXPECT_EQ(status, k.status);
        const std::string trace = test::ReadAll(folder.Path() / "trace.txt");
        EXPECT_NE(trace.find(std::string(k.end) + "\n"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("end "), trace.rfind("end ")) << "one end: " << trace;
    }
}

}  // namespace
