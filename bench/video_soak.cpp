// The video at full rate: the relay program and four users of the video library, each sending
// its pattern camera to the other three (every frame while a link is at 15, the client's
// thinning below it), for a given time (--seconds, ten minutes by default). Prints the frames per
// second each user receives and sends and the resident memory of this program and of the relay
// every reporting period, then the memory's growth after the first period; exits 1 when a user
// receives less than two thirds of the full rate or either memory grows by more than 32 MiB.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/ui/form.h"
#include "platform/core/loop.h"
#include "platform/core/window_registry.h"
#include "video/vcapshow/frame.h"
#include "video/vcapshow/p2p_socket.h"
#include "video/vcapshow/vcap.h"

// Starts the relay as a child process, then runs four users in this process on one event loop. The
// relay has to be up first, because the port it prints goes into the app's configuration. Each
// user's camera callback counts the frames it sends and its socket callback those it receives. A
// timer that reschedules itself turns these running totals into rates by subtracting the previous
// report's values, and keeps the first and latest memory readings. A second timer ends the loop,
// after which the worst rate and the memory growth decide the exit code.
extern char** environ;

namespace {

constexpr int kUsers = 4;
constexpr long kMaxGrowthKb = 32 * 1024;

// The kernel writes this line as "VmRSS:", blanks, a number and "kB"; atol skips the blanks after
// the six-character label and stops at the unit. Gives 0 when the file cannot be read or has no
// such line.
long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// The relay program beside this one, on a free port; its first line names the port.
struct Relay {
    pid_t pid = -1;
    int port = 0;
    int output = -1;  // the relay's lines, read and dropped while it runs
    bool Start(const std::filesystem::path& program) {
        // The child's standard output becomes the write end of this pipe, so what the relay prints
        // is read from out[0].
        int out[2];
        if (::pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string path = program.string();
        std::vector<char*> argv = {path.data(), const_cast<char*>("--port"), const_cast<char*>("0"),
                                   nullptr};
        int r = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (r != 0) {
            ::close(out[0]);
            return false;
        }
        // The parent has closed its own write end by now; otherwise this read would wait forever
        // if the relay exited without printing a line.
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        // Stored before the line is checked, so the destructor closes it also when Start returns
        // false.
        output = out[0];
        // The prefix is 16 characters long, so "video listening 40123" gives port 40123. Text
        // without digits gives 0 and fails the last test.
        if (line.rfind("video listening ", 0) != 0) return false;
        port = std::atoi(line.c_str() + 16);
        return port > 0;
    }
    // Waiting after the signal reaps the child, so no zombie stays behind; it blocks until the
    // relay has exited.
    ~Relay() {
        if (output >= 0) ::close(output);
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// One user: a form with the camera and the transport, sending by the client's rule.
struct User {
    // The callbacks capture this, so a User must keep its address; main holds each one through a
    // unique_ptr.
    User(plat::App& app, int number) : form(app, "frmUser" + std::to_string(number)) {
        form.Add(camera);
        form.Add(socket);
        socket.ServerHost = "127.0.0.1";
        socket.ServerPort = 8888;
        socket.UserCount = 3;
        camera.OnCameraFrame = [this](std::vector<uint8_t>& frame) {
            for (int16_t c = 1; c <= 3; ++c) {
                int16_t state = socket.PeerState(c);
                int16_t& k = counters[static_cast<size_t>(c - 1)];
                // Below 10 nothing is sent and the counter stays as it is. From 10 to 14 the first
                // three frames go out, the next 20 are skipped while k climbs from 3 to 23, then
                // one is sent and k returns to 3. Frames 1, 2, 3, 24 and 45 are sent, one in 21
                // from then on.
                if (state < 10) continue;
                bool send = state == 15;
                if (!send) {
                    if (k < 3) {
                        send = true;
                        ++k;
                    } else if (k < 23) {
                        ++k;
                    } else {
                        k = 3;
                        send = true;
                    }
                }
                if (send) {
                    socket.SendFrame(c, frame);
                    ++sent;
                }
            }
        };
        // Codes 14 and 15 are answered at once with header, setting and newest frame, which are
        // not added to sent. A code below 10 clears the channel's counter, so its next thinned run
        // starts with three frames in a row again.
        socket.OnPeerRequest = [this](int16_t c, int16_t code) {
            if (code == 14 || code == 15) {
                socket.SendHeader(c, camera.CaptureHeader());
                socket.SendSetting(c, camera.CaptureSetting);
                socket.SendFrame(c, camera.NewestFrame());
            }
            if (code < 10) counters[static_cast<size_t>(c - 1)] = 0;
        };
        socket.OnPeerFrame = [this](int16_t, std::vector<uint8_t>&) { ++received; };
    }
    // Declared before the controls added to it, so it is built before them and destroyed after
    // them.
    plat::Form form;
    vcapshow::vcap camera;
    vcapshow::P2PSocket socket;
    std::array<int16_t, 3> counters{};
    uint64_t sent = 0, received = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int seconds = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: video_soak [--seconds N]\n");
            return 2;
        }
    }
    // Text that is not a number comes out of atoi as 0 and is raised to 1 here.
    if (seconds < 1) seconds = 1;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    Relay relay;
    if (!relay.Start(self.parent_path() / "video-relay")) {
        std::fprintf(stderr, "video_soak: the relay did not start\n");
        return 1;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "video-soak-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> dir(tmpl.begin(), tmpl.end());
    dir.push_back('\0');
    if (!::mkdtemp(dir.data())) return 1;
    std::filesystem::path runtime = dir.data();

    {
        plat::EventLoop loop(plat::EventLoop::ClockKind::Real);
        plat::WindowRegistry registry(loop, runtime);
        plat::AppConfig config;
        config.programFolder = runtime;
        config.keepTraceLines = false;
        config.camera = "pattern";
        config.videoPort = relay.port;
        plat::App app(loop, registry, config);
        // The pipe has to be drained for the whole run: once full, it would block the relay in its
        // next write. End of file or an error ends the watch, as a closed pipe would keep
        // reporting itself ready.
        loop.WatchFd(
            relay.output, true, false,
            [&](bool, bool, bool failed) {
                char sink[4096];
                if (::read(relay.output, sink, sizeof sink) <= 0 || failed)
                    loop.UnwatchFd(relay.output);
            },
            &app);
        std::vector<std::unique_ptr<User>> users;
        for (int u = 0; u < kUsers; ++u)
            users.push_back(std::make_unique<User>(app, u + 1));
        for (int u = 0; u < kUsers; ++u) {
            users[u]->socket.Login("user" + std::to_string(u + 1));
            // Channels are numbered without a gap for the user itself: user3 reaches user1, user2
            // and user4 on channels 1, 2 and 3.
            int16_t channel = 1;
            for (int o = 0; o < kUsers; ++o)
                if (o != u) users[u]->socket.ConnectPeer(channel++, "user" + std::to_string(o + 1));
            users[u]->camera.StartCapture();
        }

        // Rates are judged from the second period on, so a run needs at least 10 seconds for that
        // check.
        const int period = seconds >= 60 ? 10 : 5;
        long firstOwn = 0, firstRelay = 0, lastOwn = 0, lastRelay = 0;
        double worstRate = 1e9;
        std::vector<uint64_t> received(kUsers, 0), sent(kUsers, 0);
        int elapsed = 0;
        // Kept in a named std::function because it passes itself to ScheduleAt again; it and the
        // totals it captures by reference must outlive loop.Run.
        std::function<void()> report = [&] {
            elapsed += period;
            std::printf("%4ds  frames/s received (sent):", elapsed);
            for (int u = 0; u < kUsers; ++u) {
                double in = static_cast<double>(users[u]->received - received[u]) / period;
                double out = static_cast<double>(users[u]->sent - sent[u]) / period;
                received[u] = users[u]->received;
                sent[u] = users[u]->sent;
                std::printf(" user%d %.1f (%.1f)", u + 1, in, out);
                // The first period is left out, so the time spent connecting does not lower the
                // minimum.
                if (elapsed > period) worstRate = std::min(worstRate, in);
            }
            lastOwn = ResidentKb(::getpid());
            lastRelay = ResidentKb(relay.pid);
            if (elapsed == period) {
                firstOwn = lastOwn;
                firstRelay = lastRelay;
            }
            std::printf("  resident kB: users %ld relay %ld\n", lastOwn, lastRelay);
            std::fflush(stdout);
            // With 600 seconds and a period of 10, the report at 600 is the last.
            if (elapsed + period <= seconds) {
                loop.ScheduleAt(loop.Now() + period * 1000, report, &app);
            }
        };
        loop.ScheduleAt(loop.Now() + period * 1000, report, &app);
        // The extra 100 ms leave room for a report due in the closing second to run before the
        // loop quits.
        loop.ScheduleAt(
            loop.Now() + seconds * 1000 + 100, [&] { loop.Quit(0); }, &app);
        loop.Run();
        // The users go while the app and loop they were built on still exist.
        users.clear();

        long ownGrowth = lastOwn - firstOwn, relayGrowth = lastRelay - firstRelay;
        std::printf("growth after the first %ds: users %ld kB, relay %ld kB\n", period, ownGrowth,
                    relayGrowth);
        // Three peers at fifteen frames a second each.
        const double full = 3.0 * vcapshow::kFramesPerSecond;
        bool ok = true;
        // At fifteen frames a second, full is 45 and the bound is 30.
        if (elapsed > period && worstRate < full * 2 / 3) {
            std::printf("a user received %.1f frames a second, below %.1f\n", worstRate,
                        full * 2 / 3);
            ok = false;
        }
        if (ownGrowth > kMaxGrowthKb || relayGrowth > kMaxGrowthKb) {
            std::printf("resident memory grew by more than %ld kB\n", kMaxGrowthKb);
            ok = false;
        }
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a failed cleanup
        // leaves the verdict unchanged.
        std::filesystem::remove_all(runtime, ec);
        return ok ? 0 : 1;
    }
}
