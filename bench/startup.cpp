// The client's start-up: the real program started headless, as the lobby starts it, against a
// listening socket that stands for the server. Prints, over several starts, the time from the
// process start to the end of start-up (the loop runs) and to the scheduler's first tick, read
// from the lines the program prints under TABLECLIENT_STARTUP_PROBE. A plain program:
//   build/release/startup_bench [STARTS]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A socket listening on the loopback; its port.
int Listen(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

struct Start {
    double running = -1;
    double firstTick = -1;
};

// One start of the program: the times of its two probe lines after the spawn.
Start RunOnce(const std::string& program, const std::filesystem::path& home, int port) {
    int err[2];
    if (::pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // No lobby: the caption switch on and an empty lobby caption.
    const std::string line =
        "bench$TK$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$$Table$0$0$";
    std::vector<std::string> env = {"TABLECLIENT_HEADLESS=1", "TABLECLIENT_STARTUP_PROBE=1",
                                    "TABLECLIENT_HOME=" + home.string(),
                                    "TABLECLIENT_RUNTIME=" + home.string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TABLECLIENT_", 0) != 0) env.push_back(*e);
    std::vector<char*> envp,
        argv = {const_cast<char*>(program.c_str()), const_cast<char*>(line.c_str()), nullptr};
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const Clock::time_point t0 = Clock::now();
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    Start s;
    std::string text;
    while (spawned == 0 && s.firstTick < 0) {
        pollfd p{err[0], POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        char buf[512];
        const ssize_t n = ::read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        const double at = Ms(Clock::now() - t0);
        text.append(buf, static_cast<size_t>(n));
        if (s.running < 0 && text.find("startup: loop running") != std::string::npos)
            s.running = at;
        if (text.find("startup: first tick") != std::string::npos) s.firstTick = at;
    }
    ::close(err[0]);
    if (spawned == 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::string program = (self.parent_path() / "tableclient").string();
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tc-startup-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    int port = 0;
    const int listener = Listen(port);
    if (listener < 0) {
        std::fprintf(stderr, "startup_bench: cannot listen\n");
        return 1;
    }
    std::vector<double> running, ticks;
    for (int i = 0; i < starts; ++i) {
        const Start s = RunOnce(program, home, port);
        if (s.running < 0 || s.firstTick < 0) {
            std::fprintf(stderr, "startup_bench: %s printed no start-up lines\n", program.c_str());
            return 1;
        }
        running.push_back(s.running);
        ticks.push_back(s.firstTick);
        // The connection the client opened is let go.
        sockaddr_in a{};
        socklen_t len = sizeof a;
        pollfd p{listener, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {
            const int fd = ::accept(listener, reinterpret_cast<sockaddr*>(&a), &len);
            if (fd < 0) break;
            ::close(fd);
        }
    }
    ::close(listener);
    std::filesystem::remove_all(home);
    std::printf(
        "process start to the end of start-up (the loop runs): median %.1f ms, best %.1f ms\n",
        Median(running), *std::min_element(running.begin(), running.end()));
    std::printf(
        "process start to the first tick:                     median %.1f ms, best %.1f ms\n",
        Median(ticks), *std::min_element(ticks.begin(), ticks.end()));
    return 0;
}
