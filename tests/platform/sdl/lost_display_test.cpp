// The loss of the X display once the program has ended, as a logout that ends the client and
// then closes its windows may meet it: the process ends with the status of the program's own
// end, and nothing reaches the client, which is gone before its windows are closed. (The loss
// while the client runs is a test of the real program, in tests/e2e.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "client/client.h"
#include "platform/core/errors.h"
#include "platform/sdl/x11_display_lost.h"
#include "support/world.h"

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

}  // namespace
