#include "support/x_window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace test {

XWindowManager::~XWindowManager() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string XWindowManager::Start() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no X display: run under xvfb-run";
    if (::access("/usr/bin/twm", X_OK) != 0) return "no window manager: install twm";
    pid_ = ::fork();
    if (pid_ == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl("/usr/bin/twm", "twm", "-display", display, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // twm leaves at once when another window manager runs; either way one manages windows.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return "";
}

}  // namespace test
