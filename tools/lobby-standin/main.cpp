// A stand-in for the lobby program: registers a top-level window with a caption, starts the
// table client with a command line, and reports on stdout, one flushed line per event:
//   message MSG WPARAM LPARAM   a message posted to the lobby window
//   send MSG WPARAM LPARAM      a message sent to it (other than restore and minimise)
//   restore / minimize          the system commands to restore or minimise it
//   client exited CODE          the client ended (CODE is 128 + signal when it was killed)
//   window closed               the lobby window has disappeared, on the command "close"
// Commands on stdin: "post MSG [W] [L]" posts to the client's window, "close" makes the lobby
// window disappear, "quit" ends the stand-in (and the client, when it still runs). "--help"
// prints the usage, with the lobby's messages by what they do.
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

constexpr const char* kUsage =
    R"(usage: lobby-standin --caption CAPTION [--client PATH] -- COMMAND_LINE
       lobby-standin --help
Stands in for the lobby: registers a lobby window named CAPTION, starts the table client (PATH,
by default the tableclient beside this program) with COMMAND_LINE and prints one line per event:
  message MSG W L    the client posted the lobby MSG:
                       22    it is connecting (a log-in is due), or its log-in was refused
                       771   its log-in went out, was welcomed, or the proxy let it through
                       1024  no hand runs, or the table was closed (an answer to 1125 and 771)
                       1125  a hand runs (an answer to 1125 and 771)
                       1126  a log-in is under way (an answer to 771)
                       1127  a hand has started
  send MSG W L       the client sent the lobby MSG (other than restore and minimise)
  restore, minimize  the client restored or minimised the lobby window
  client exited N    the client ended with status N (128 + the signal when it was killed)
  window closed      the lobby window has disappeared (the command close)
  error ...          a command that could not be carried out
Commands on standard input:
  post MSG [W] [L]   post the client MSG with the numbers W and L (0 and 0, as the lobby does):
                       1125  status query: the client answers 1125 or 1024
                       771   close request: without a hand or a log-in under way the client
                             leaves the table, goes to an icon and answers 1024
                       1024  leave the table at once, whatever runs; no answer
                       22    connect again: the client logs in anew (after leaving, it sits
                             down at a table again)
  close              make the lobby window disappear: the client ends when it next looks for it
  quit               end the client (when it still runs) and the stand-in
)";

// The usage on standard output for --help (status 0), else on standard error (status 2).
int Usage(bool asked) {
    std::fputs(kUsage, asked ? stdout : stderr);
    return asked ? 0 : 2;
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
        } else if (a == "--help" || a == "-h") {
            return Usage(true);
        } else {
            return Usage(false);
        }
    }
    if (!haveCaption || !sawSeparator) return Usage(false);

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
