// A stand-in for the lobby program: registers a top-level window with a caption, starts the
// table client with a command line, and reports on stdout, one flushed line per event:
//   message MSG WPARAM LPARAM   a message posted to the lobby window
//   send MSG WPARAM LPARAM      a message sent to it (other than restore and minimise)
//   restore / minimize          the system commands to restore or minimise it
//   client exited CODE          the client ended (CODE is 128 + signal when it was killed)
//   window closed               the lobby window has disappeared, on the command "close"
// Commands on stdin: "post MSG [W] [L]" posts to the client's window, "close" makes the lobby
// window disappear, "quit" ends the stand-in (and the client, when it still runs).
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/child_signal.h"
#include "platform/core/loop.h"
#include "platform/core/window_registry.h"
#include "platform/ui/form.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: lobby-standin --caption CAPTION [--client PATH] -- COMMAND_LINE\n");
    return 2;
}

pid_t StartClient(const std::string& path, const std::string& commandLine) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGCHLD, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execl(path.c_str(), path.c_str(), commandLine.c_str(), static_cast<char*>(nullptr));
        std::perror("lobby-standin: cannot start the client");
        ::_exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    // The client's end is waited for, whatever the stand-in's own launcher did with it.
    plat::LetChildrenBeWaitedFor();
    std::string caption;
    bool haveCaption = false;
    std::string client = (std::filesystem::path(argv[0]).parent_path() / "tableclient").string();
    std::string commandLine;
    bool sawSeparator = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (sawSeparator) {
            if (!commandLine.empty()) commandLine += ' ';
            commandLine += a;
        } else if (a == "--") {
            sawSeparator = true;
        } else if (a == "--caption" && i + 1 < argc) {
            caption = argv[++i];
            haveCaption = true;
        } else if (a == "--client" && i + 1 < argc) {
            client = argv[++i];
        } else {
            return Usage();
        }
    }
    if (!haveCaption || !sawSeparator) return Usage();

    plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
    plat::WindowRegistry registry(loop, plat::RuntimeDirFromEnvironment());
    int owner = 0;  // tag of everything this program registers with the loop
    int32_t window = registry.Register(
        caption,
        [](int32_t msg, int32_t w, int32_t l, bool sent) {
            if (!sent) {
                Say("message " + std::to_string(msg) + " " + std::to_string(w) + " " +
                    std::to_string(l));
            } else if (msg == plat::kWmSysCommand && (w & 0xFFF0) == plat::kScRestore) {
                Say("restore");
            } else if (msg == plat::kWmSysCommand && (w & 0xFFF0) == plat::kScMinimize) {
                Say("minimize");
            } else {
                Say("send " + std::to_string(msg) + " " + std::to_string(w) + " " +
                    std::to_string(l));
            }
            return 0;
        },
        &owner);

    // Child exits arrive through a signal descriptor watched by the loop.
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &chld, nullptr);
    int sigfd = ::signalfd(-1, &chld, SFD_NONBLOCK | SFD_CLOEXEC);

    pid_t child = StartClient(client, commandLine);
    bool childRunning = child > 0;
    bool stdinOpen = true;
    auto maybeFinish = [&] {
        if (!childRunning && !stdinOpen) loop.Quit(0);
    };

    loop.WatchFd(
        sigfd, true, false,
        [&](bool, bool, bool) {
            signalfd_siginfo info;
            while (::read(sigfd, &info, sizeof info) == sizeof info) {
            }
            int status = 0;
            if (childRunning && ::waitpid(child, &status, WNOHANG) == child) {
                childRunning = false;
                int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                Say("client exited " + std::to_string(code));
                maybeFinish();
            }
        },
        &owner);

    std::string input;
    loop.WatchFd(
        STDIN_FILENO, true, false,
        [&](bool, bool, bool) {
            char buf[512];
            ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                loop.UnwatchFd(STDIN_FILENO);
                stdinOpen = false;
                maybeFinish();
                return;
            }
            input.append(buf, static_cast<size_t>(n));
            size_t nl;
            while ((nl = input.find('\n')) != std::string::npos) {
                std::string line = input.substr(0, nl);
                input.erase(0, nl + 1);
                std::istringstream words(line);
                std::string cmd;
                words >> cmd;
                if (cmd == "post") {
                    long msg = 0, w = 0, l = 0;
                    if (!(words >> msg)) {
                        Say("error post needs a message number");
                        continue;
                    }
                    words >> w >> l;
                    int32_t target = childRunning ? registry.FindByProcess(child) : 0;
                    if (target == 0 ||
                        !registry.Post(target, static_cast<int32_t>(msg), static_cast<int32_t>(w),
                                       static_cast<int32_t>(l))) {
                        Say("error no client window");
                    }
                } else if (cmd == "close") {
                    registry.Unregister(window);
                    window = 0;
                    Say("window closed");
                } else if (cmd == "quit") {
                    stdinOpen = false;
                    if (childRunning) {
                        // Once reaped, the process id may belong to another program: no
                        // signal goes to it after that.
                        ::kill(child, SIGTERM);
                        bool reaped = false;
                        for (int i = 0; i < 40 && !reaped; ++i) {
                            reaped = ::waitpid(child, nullptr, WNOHANG) == child;
                            if (!reaped) ::usleep(50000);
                        }
                        if (!reaped) {
                            ::kill(child, SIGKILL);
                            ::waitpid(child, nullptr, 0);
                        }
                        childRunning = false;
                    }
                    loop.Quit(0);
                } else if (!cmd.empty()) {
                    Say("error unknown command " + cmd);
                }
            }
        },
        &owner);

    int code = loop.Run();
    if (window != 0) registry.Unregister(window);
    return code;
}
