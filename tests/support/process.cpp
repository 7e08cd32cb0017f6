/*
 * Runs a program as a child with its standard input and output on pipes, and looks up processes
 * under /proc. Start forks and leaves the parent one end of each pipe; ReadLine gathers output in
 * buffer_ until a whole line is there, and WaitFor is built on it. Wait collects the exit status
 * and resets pid_, which Kill and the destructor rely on. The free functions turn packet bytes
 * into hex text and back.
 */
#include "support/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace test {

ChildProcess::~ChildProcess() {
    // Kill returns at once when no child was started or Wait has already collected it, since pid_
    // is then -1.
    Kill();
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
}

bool ChildProcess::Start(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env) {
    // A child that has ended closes its input: a line written to it then fails with EPIPE rather
    // than ending the test program. The child gets the default back before it runs, and that of
    // a write past the file-size limit too, whatever a test has set for itself.
    ::signal(SIGPIPE, SIG_IGN);
    int inPipe[2], outPipe[2];
    // O_CLOEXEC keeps these ends out of other programs the test starts, where a stray copy would
    // hold back end of file. The copies dup2 makes do not carry the flag, so the child keeps its
    // stdin and stdout across execv.
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        ::dup2(inPipe[0], STDIN_FILENO);
        ::dup2(outPipe[1], STDOUT_FILENO);
        // The child starts with the standard three only, whatever the test program inherited
        // from the shell or the runner that started it: the open-file limits the tests set count
        // from there.
        ::close_range(3, ~0U, 0);
        // Added to the inherited environment; the final 1 replaces a variable that is already set.
        for (const auto& [k, v] : env)
            ::setenv(k.c_str(), v.c_str(), 1);
        // execv wants a null-terminated pointer array. The first argument is also the path, and
        // PATH is not searched.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    // The child's ends are closed by now: while the parent held a write end of outPipe, ReadLine
    // would never see end of file.
    in_ = inPipe[1];
    out_ = outPipe[0];
    // True says only that the fork worked; a program that cannot be executed shows up later as
    // exit code 127 from Wait.
    return true;
}

void ChildProcess::WriteLine(const std::string& line) {
    if (in_ < 0) return;
    std::string l = line + "\n";
    ssize_t n = ::write(in_, l.data(), l.size());
    (void)n;
}

void ChildProcess::CloseInput() {
    // Closing gives the child end of file on its stdin; the -1 then keeps the destructor from
    // closing the descriptor twice.
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

std::optional<std::string> ChildProcess::ReadLine(int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // The buffer is searched before the clock or the pipe is looked at, so a line already
        // received is returned even with ms 0 or after the output has closed.
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            lines_.push_back(line);
            return line;
        }
        if (out_ < 0) return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // A timeout and an interrupted poll both go back to the top, where the deadline decides.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[1024];
        ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) {
            ::close(out_);
            // End of file or a read error: the next turn finds out_ negative and returns nullopt.
            // Text without a final newline stays in buffer_.
            out_ = -1;
            continue;
        }
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

bool ChildProcess::WaitFor(const std::string& fragment, int ms) {
    // One deadline covers all the lines, each ReadLine getting what is left of it. Lines passed
    // over are consumed, so a later call searches only newer output.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return false;
        auto line = ReadLine(static_cast<int>(left));
        if (!line) return false;
        if (line->find(fragment) != std::string::npos) return true;
    }
}

std::optional<int> ChildProcess::Wait(int ms) {
    // A process can be collected only once, so later calls answer from the stored code.
    if (exitCode_) return exitCode_;
    if (pid_ <= 0) return std::nullopt;
    // Checks every 10 ms and at least once: Wait(0) looks once, Wait(20) up to three times.
    for (int waited = 0; waited <= ms; waited += 10) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // A child ended by a signal reports 128 plus its number, as shells do: SIGTERM (15)
            // gives 143.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // The system may give the number to another process from here on, so Kill must not
            // signal it.
            pid_ = -1;
            return exitCode_;
        }
        ::usleep(10000);
    }
    return std::nullopt;
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // SIGTERM lets the child end in order; SIGKILL cannot be caught, and the second Wait collects
    // the child.
    if (!Wait(2000)) {
        ::kill(pid_, SIGKILL);
        Wait(2000);
    }
}

std::string HexOf(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would index before the digits. Byte 0xAB gives 10 and 11,
    // so "ab".
    for (unsigned char ch : bytes) {
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}

std::optional<Packet> PacketOfHex(const std::string& hex) {
    Packet p{};
    // Two digits for each byte; with the length settled here, the reads below stay inside the
    // text.
    if (hex.size() != 2 * p.size()) return std::nullopt;
    for (size_t i = 0; i < p.size(); ++i) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + 2 * i, "%2x", &value) != 1) return std::nullopt;
        p[i] = static_cast<uint8_t>(value);
    }
    return p;
}

std::string LoginHex(const std::string& account, const std::string& ticket, char command) {
    std::string p(272, '\0');
    p[3] = command;
    // Each replace below swaps as many bytes as it puts in, so the length stays 272 while the text
    // fits. The ticket is written second and overwrites whatever part of an account runs past 16
    // bytes.
    p[14] = 1;
    p.replace(16, account.size(), account);
    p.replace(32, ticket.size(), ticket);
    return HexOf(p);
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The program name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last one. A process that is gone leaves the text empty and gives -1.
    const size_t end = text.rfind(')');
    if (end == std::string::npos || end + 2 >= text.size()) return -1;
    std::istringstream rest(text.substr(end + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // The first field after the name is number 3. Fields 14 and 15 are user and system time in
    // clock ticks: 250 and 50 at 100 ticks a second make 3.0 seconds.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

pid_t ChildNamed(pid_t parent, const std::string& name) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return -1;
    pid_t found = -1;
    while (dirent* e = ::readdir(proc)) {
        const std::string pid = e->d_name;
        // Only the all-digit entries of /proc are processes.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in("/proc/" + pid + "/stat");
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        // Linux cuts the name in stat to 15 characters, so a longer program name has to be passed
        // cut the same way.
        if (ppid == parent && (name.empty() || text.substr(open + 1, close - open - 1) == name)) {
            found = static_cast<pid_t>(std::stol(pid));
            break;
        }
    }
    ::closedir(proc);
    return found;
}

std::string BuiltProgram(const std::string& name) {
    return std::string(TC_BINARY_DIR) + "/" + name;
}

}  // namespace test
