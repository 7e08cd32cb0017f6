// The client's start-up and what it costs at rest: the real program started headless, as the
// lobby starts it. Prints, over several starts against a listening socket that stands for the
// server, the time from the process start to the end of start-up (the loop runs) and to the
// scheduler's first tick, read from the lines the program prints under TABLECLIENT_STARTUP_PROBE;
// then, for a client logged in at the practice server and left alone, its share of a core, how
// often it sleeps and its resident memory. A plain program:
//   build/release/startup_bench [STARTS [IDLE_SECONDS]]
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
#include <fstream>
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

// This program's environment without the client's settings.
std::vector<std::string> Environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TABLECLIENT_", 0) != 0) env.push_back(*e);
    return env;
}

// The environment of a client started in `home`: headless, its folders there.
std::vector<std::string> ClientEnvironment(const std::filesystem::path& home) {
    std::vector<std::string> env = Environment();
    env.insert(env.end(), {"TABLECLIENT_HEADLESS=1", "TABLECLIENT_HOME=" + home.string(),
                           "TABLECLIENT_RUNTIME=" + home.string()});
    return env;
}

// The log-in line the lobby gives a client at the table of `port`, with no lobby: the caption
// switch on and an empty lobby caption.
std::string LoginLine(int port) {
    return "bench$TK$127.0.0.1$" + std::to_string(port) + "$一号桌$0$$0$$$1$$Table$0$0$";
}

// Starts a program with `fd` (standard output or error) on a pipe; the pipe's reading end, or -1.
int Spawn(const std::vector<std::string>& args, std::vector<std::string> env, int fd, pid_t& pid) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], fd);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return -1;
    }
    return out[0];
}

// Reads `fd` into `text` until it holds `fragment`, for at most 5 s without output; whether it
// came.
bool ReadUntil(int fd, std::string& text, const std::string& fragment) {
    while (text.find(fragment) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        text.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// Reads and lets go what the pipes bring for `seconds`, so that no program waits on a full pipe.
void Drain(std::vector<int> pipes, double seconds) {
    std::vector<pollfd> polled;
    for (int fd : pipes)
        polled.push_back({fd, POLLIN, 0});
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        if (::poll(polled.data(), polled.size(), static_cast<int>(left)) <= 0) continue;
        for (pollfd& p : polled) {
            char buf[4096];
            if (p.revents != 0 && ::read(p.fd, buf, sizeof buf) <= 0) p.fd = -1;  // closed
        }
    }
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

struct Start {
    double running = -1;
    double firstTick = -1;
};

// One start of the program: the times of its two probe lines after the spawn.
Start RunOnce(const std::string& program, const std::filesystem::path& home, int port) {
    std::vector<std::string> env = ClientEnvironment(home);
    env.push_back("TABLECLIENT_STARTUP_PROBE=1");
    pid_t pid = 0;
    const Clock::time_point t0 = Clock::now();
    const int err = Spawn({program, LoginLine(port)}, std::move(env), STDERR_FILENO, pid);
    if (err < 0) return {};
    Start s;
    std::string text;
    if (ReadUntil(err, text, "startup: loop running")) s.running = Ms(Clock::now() - t0);
    if (ReadUntil(err, text, "startup: first tick")) s.firstTick = Ms(Clock::now() - t0);
    ::close(err);
    Stop(pid);
    return s;
}

// What the threads of a process have used so far: processor time in nanoseconds and the times
// they went to sleep (voluntary context switches); false when /proc does not tell.
bool Used(pid_t pid, long long& ns, long long& sleeps) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    ns = sleeps = 0;
    bool read = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream schedstat(task.path() / "schedstat"), status(task.path() / "status");
        long long taskNs = 0;
        if (!(schedstat >> taskNs)) continue;
        ns += taskNs;
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                sleeps += std::stoll(line.substr(24));
        read = true;
    }
    return read;
}

double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

struct Idle {
    double share = -1;   // percent of a core
    double sleeps = -1;  // a second
    double mb = -1;
};

// A client logged in at the practice server (log-in only) and left alone for `seconds` after
// it settled.
Idle RunIdle(const std::filesystem::path& folder, const std::filesystem::path& home, int seconds) {
    Idle idle;
    pid_t server = 0;
    const int log = Spawn({(folder / "practice-server").string(), "--login-only", "--port", "0"},
                          Environment(), STDOUT_FILENO, server);
    if (log < 0) return idle;
    std::string text;
    int port = 0;
    if (ReadUntil(log, text, "\n") && std::sscanf(text.c_str(), "listening %d", &port) == 1) {
        pid_t client = 0;
        const int err = Spawn({(folder / "tableclient").string(), LoginLine(port)},
                              ClientEnvironment(home), STDERR_FILENO, client);
        long long ns0 = 0, sleeps0 = 0, ns1 = 0, sleeps1 = 0;
        if (err >= 0 && ReadUntil(log, text, "sent 1 18")) {
            // The server has sent its welcome; a second lets the client take it in and settle.
            Drain({log, err}, 1);
            const Clock::time_point t0 = Clock::now();
            const bool before = Used(client, ns0, sleeps0);
            Drain({log, err}, seconds);
            const bool after = Used(client, ns1, sleeps1);
            const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
            if (before && after) {
                idle.share = static_cast<double>(ns1 - ns0) / 1e9 / elapsed * 100;
                idle.sleeps = static_cast<double>(sleeps1 - sleeps0) / elapsed;
                idle.mb = ResidentMb(client);
            }
        }
        if (err >= 0) {
            Stop(client);
            ::close(err);
        }
    }
    ::close(log);
    Stop(server);
    return idle;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int starts = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 1000) : 10;
    const int idleSeconds = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 3600) : 5;
    const std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string program = (folder / "tableclient").string();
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
    std::printf(
        "process start to the end of start-up (the loop runs): median %.1f ms, best %.1f ms\n",
        Median(running), *std::min_element(running.begin(), running.end()));
    std::printf(
        "process start to the first tick:                     median %.1f ms, best %.1f ms\n",
        Median(ticks), *std::min_element(ticks.begin(), ticks.end()));
    const Idle idle = RunIdle(folder, home, idleSeconds);
    std::filesystem::remove_all(home);
    if (idle.share < 0) {
        std::fprintf(stderr, "startup_bench: no client idled at the practice server\n");
        return 1;
    }
    std::printf(
        "idle at the table for %d s: %.2f%% of a core, %.1f sleeps a second, %.1f MB resident\n",
        idleSeconds, idle.share, idle.sleeps, idle.mb);
    return 0;
}
