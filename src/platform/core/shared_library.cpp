#include "platform/core/shared_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/program_file.h"
#include "platform/core/shared_object_check.h"
#include "platform/core/write_signals.h"

extern char** environ;

namespace plat {
namespace {

// A copy of this program started with these three arguments after its name tries to load a
// library and ends at once, before anything else of the program runs: the first is one no
// command line of the lobby's is, the second the process id of the program that started the
// copy, the third the library's path. Once the load has returned, the copy sends one byte on the
// socket at descriptor kVerdictFd: kLoaded when the loader took the library, kRefused when the
// loader refused it with an error. A copy that sends none was ended by the load itself (a
// library whose tables or code are damaged, or whose own start ends the process, with any
// status). The system tells who sent each byte: one from another process (a fork that the
// library's start made, which goes on loading while the copy ends) is no verdict.
constexpr const char* kTrialArgument = "--tableclient-library-trial";
constexpr int kVerdictFd = 3;
constexpr char kLoaded = 'L';
constexpr char kRefused = 'R';
// A trial that has not ended by then is taken as a library that holds up whoever loads it.
constexpr std::chrono::seconds kTrialTime{5};
// How long the end of a copy is waited for once it has ended, or has been killed: one that the
// system cannot end in that time (held in the kernel) is left behind rather than holding the
// client up.
constexpr std::chrono::seconds kReapTime{1};

__attribute__((constructor)) void TakeLibraryTrial(int argc, char** argv, char**) {
    if (argc != 4 || std::strcmp(argv[1], kTrialArgument) != 0) return;
    // The copy ends with the program that started it, even with one that ended before this.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2]) ::_exit(1);
    // The library stays loaded until the copy ends: nothing of its own unloading code runs.
    const char verdict = ::dlopen(argv[3], RTLD_NOW | RTLD_LOCAL) ? kLoaded : kRefused;
    [[maybe_unused]] const ssize_t sent = ::send(kVerdictFd, &verdict, 1, MSG_NOSIGNAL);
    ::_exit(0);
}

// A descriptor closed with its object.
struct Descriptor {
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// The writing end is put on one of the trial's descriptors 0 to 3: from 4 on, putting the
// others there does not close it first (in a program started with its standard descriptors
// closed, a pipe gets the lowest). False when it cannot be moved.
bool AboveTheTrialsDescriptors(Descriptor& writing) {
    if (writing.fd > kVerdictFd) return true;
    Descriptor low(writing.fd);
    writing.fd = ::fcntl(low.fd, F_DUPFD_CLOEXEC, kVerdictFd + 1);
    return writing.fd >= 0;
}

// A pipe whose reading end does not block; false when there is none.
bool MakePipe(Descriptor& reading, Descriptor& writing) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    reading.fd = ends[0];
    writing.fd = ends[1];
    return AboveTheTrialsDescriptors(writing) && ::fcntl(reading.fd, F_SETFL, O_NONBLOCK) == 0;
}

// The copy's verdict socket: a pair of sockets of messages, neither end blocking (so that a fork
// of the copy that keeps sending is never held up), whose reading end learns from the system
// the process that sent each message. False when there is none.
bool MakeVerdictSocket(Descriptor& reading, Descriptor& writing) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    reading.fd = ends[0];
    writing.fd = ends[1];
    const int on = 1;
    return AboveTheTrialsDescriptors(writing) &&
           ::setsockopt(reading.fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) == 0;
}

// Reads what a pipe holds (a bounded amount, so that a writer that never stops does not hold the
// reader), keeping the first `keep` bytes of all it gave in `kept`; false once every writer has
// closed it.
bool Drain(int fd, std::string& kept, size_t keep) {
    char buf[512];
    for (int reads = 0; reads < 64; ++reads) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            kept.append(buf, std::min(static_cast<size_t>(n), keep - std::min(keep, kept.size())));
        } else if (n == 0 || errno != EINTR) {
            return n < 0 && errno == EAGAIN;
        }
    }
    return true;
}

// Reads the messages the verdict socket holds (a bounded number, as Drain), keeping in
// `verdict` the first one byte long that the process `copy` itself sent; false once every
// sender has closed the socket (or one sent an empty message, which reads the same).
bool ReadVerdicts(int fd, pid_t copy, std::optional<char>& verdict) {
    bool open = true;
    for (int reads = 0; reads < 64; ++reads) {
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return open && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (n == 0) open = false;
        // The room for the sender's credentials only: descriptors sent along find none, and
        // the system closes them.
        std::optional<pid_t> sender;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred credentials;
                std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
                sender = credentials.pid;
            }
        }
        const bool whole = n == 1 && (message.msg_flags & MSG_TRUNC) == 0;
        if (!verdict && whole && sender == copy) verdict = byte;
    }
    return open;
}

// A descriptor that becomes readable when the process ends; -1 when the system gives none (a
// kernel older than 5.3), and the end is then seen as the closing of the trial's pipes.
int WatchProcess(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

enum class Reaped { Yes, Running, ByAnother };

// Waits at most `bound` for the process to end (its descriptor `watch`, when there is one, tells
// the moment) and takes its status.
Reaped ReapWithin(pid_t pid, int watch, std::chrono::milliseconds bound, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return Reaped::Yes;
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return Reaped::ByAnother;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Reaped::Running;
        // Without a descriptor, it is looked at again every 10 ms.
        pollfd ended{watch, POLLIN, 0};
        ::poll(&ended, 1,
               static_cast<int>(std::min<int64_t>(left.count(), watch >= 0 ? 1000 : 10)));
    }
}

// Why the library cannot be tried: a step of the trial's set-up that failed, and the system's
// words for its error.
std::string CannotBeTried(const std::string& step, int error) {
    return "the library cannot be tried: " + step + ": " + std::strerror(error);
}

// The copy's descriptors: /dev/null in place of this program's terminal, the writing ends of its
// error output and of the verdict socket. 0, or the error number of the step that failed.
int SetDescriptors(posix_spawn_file_actions_t& actions, int saidEnd, int verdictEnd) {
    int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (error == 0) {
        error = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, saidEnd, STDERR_FILENO);
    if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, verdictEnd, kVerdictFd);
    return error;
}

// Starts the copy with its descriptors and the write signals at their defaults. Empty, with
// `pid` set, once it runs; else why not: a copy whose set-up failed is not started, for it
// might keep this program's terminal or lack its verdict socket.
std::string StartCopy(char* const argv[], int saidEnd, int verdictEnd, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0)
        return CannotBeTried("its descriptors cannot be set", error);
    posix_spawnattr_t attributes;
    if (const int error = posix_spawnattr_init(&attributes); error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return CannotBeTried("its signals cannot be set", error);
    }
    std::string problem;
    if (const int error = SetDescriptors(actions, saidEnd, verdictEnd); error != 0) {
        problem = CannotBeTried("its descriptors cannot be set", error);
    } else if (const int error = GiveDefaultWriteSignals(attributes); error != 0) {
        problem = CannotBeTried("its signals cannot be set", error);
    } else if (const int error =
                   ::posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, environ);
               error != 0) {
        // The process's image: the program, or the loader that starts it.
        problem = CannotBeTried("it cannot be started", error);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return problem;
}

// How the load ended the trial, in words.
std::string Ending(bool reaped, int status, const std::string& said) {
    std::string problem = "loading the library ends the process that loads it";
    if (reaped && WIFSIGNALED(status)) {
        problem += ", with signal " + std::to_string(WTERMSIG(status)) + " (" +
                   ::strsignal(WTERMSIG(status)) + ")";
    } else if (reaped && WIFEXITED(status)) {
        problem += ", with status " + std::to_string(WEXITSTATUS(status));
    }
    const std::string line = said.substr(0, said.find('\n'));
    if (!line.empty()) problem += ": " + line;
    return problem;
}

// Whether `path` names the file open as `fd`, unchanged since `opened` was taken of it.
bool StillTheFileOpened(const std::filesystem::path& path, int fd, const struct stat& opened) {
    struct stat named = {};
    struct stat now = {};
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &now) == 0 &&
           named.st_dev == now.st_dev && named.st_ino == now.st_ino &&
           now.st_size == opened.st_size && same(now.st_mtim, opened.st_mtim) &&
           same(now.st_ctim, opened.st_ctim);
}

// Loads the library in a short-lived copy of this program first, so that a library that would
// end the process (a file damaged inside, zeros where the loader's tables should be, a start
// that ends the process) ends only the copy. The copy is the same program, started as this one
// was (through the dynamic loader, when it was), reads nothing of this program's terminal and
// writes nothing on it; the loader's first line on its error output says why it failed. Empty
// when this process may load the library; else why not.
std::string TryInAnotherProcess(const std::filesystem::path& path) {
    const ProgramStart program = HowThisProgramStarted();
    if (program.file.empty()) return "the library cannot be tried: this program's file is unknown";
    std::vector<std::string> args = program.loader;
    args.insert(args.end(),
                {program.file.string(), kTrialArgument, std::to_string(::getpid()), path.string()});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Descriptor said, saidEnd, verdict, verdictEnd;
    if (!MakePipe(said, saidEnd)) return CannotBeTried("its error output cannot be made", errno);
    if (!MakeVerdictSocket(verdict, verdictEnd))
        return CannotBeTried("its verdict socket cannot be made", errno);
    pid_t pid = 0;
    if (std::string problem = StartCopy(argv.data(), saidEnd.fd, verdictEnd.fd, pid);
        !problem.empty())
        return problem;
    ::close(std::exchange(saidEnd.fd, -1));
    ::close(std::exchange(verdictEnd.fd, -1));

    // Until the copy ends: what it says is read as it comes, so that a library that writes much
    // on its error output does not hold it up.
    const auto deadline = std::chrono::steady_clock::now() + kTrialTime;
    const Descriptor process(WatchProcess(pid));
    std::string firstLine;
    std::optional<char> verdictByte;
    bool saidOpen = true, verdictOpen = true, ended = false, late = false;
    while (!ended && !late) {
        pollfd watched[] = {{process.fd, POLLIN, 0},
                            {saidOpen ? said.fd : -1, POLLIN, 0},
                            {verdictOpen ? verdict.fd : -1, POLLIN, 0}};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(watched, 3, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0) late = true;
        if (watched[1].revents != 0) saidOpen = Drain(said.fd, firstLine, 512);
        if (watched[2].revents != 0) verdictOpen = ReadVerdicts(verdict.fd, pid, verdictByte);
        ended = watched[0].revents != 0 || (process.fd < 0 && !saidOpen && !verdictOpen);
    }
    // A copy that ended is reaped; one that outlived its time, or that closed its pipes and
    // lives on (without a descriptor of the process, the closing of its pipes told its end), is
    // ended. Neither wait is longer than kReapTime.
    int status = 0;
    Reaped reaped = ended ? ReapWithin(pid, process.fd, kReapTime, status) : Reaped::Running;
    if (reaped == Reaped::Running) {
        ::kill(pid, SIGKILL);
        reaped = ReapWithin(pid, process.fd, kReapTime, status);
    }
    Drain(said.fd, firstLine, 512);
    ReadVerdicts(verdict.fd, pid, verdictByte);

    if (verdictByte == kLoaded || verdictByte == kRefused) return {};
    if (late) {
        return "loading the library did not end within " + std::to_string(kTrialTime.count()) +
               " seconds";
    }
    return Ending(reaped == Reaped::Yes, status, firstLine);
}

}  // namespace

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) handle_ = std::exchange(other.handle_, nullptr);
    return *this;
}

SharedLibrary SharedLibrary::Open(const std::filesystem::path& path, std::string& error) {
    // The file is opened once, and what is checked, tried and loaded is that file as it was
    // then. Without waiting: a named pipe at the name is opened without a writer, and refused.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened = {};
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0) {
        error = path.string() + ": " + std::strerror(errno);
        return SharedLibrary();
    }
    // The loader maps what the headers say without looking at the file's length: a library cut
    // short would end the process when its missing bytes are touched.
    if (std::string problem = CheckSharedObject(file.fd); !problem.empty()) {
        error = path.string() + ": " + problem;
        return SharedLibrary();
    }
    if (std::string problem = TryInAnotherProcess(path); !problem.empty()) {
        error = path.string() + ": " + problem;
        return SharedLibrary();
    }
    // An update that put another file at the name, or wrote into this one, while it was checked
    // and tried would have the loader take what nobody tried.
    if (!StillTheFileOpened(path, file.fd, opened)) {
        error = path.string() + ": the library's file changed while it was tried";
        return SharedLibrary();
    }
    // Each library keeps its symbols to itself, so that two plug-ins never meet.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : "the library cannot be loaded";
        return SharedLibrary();
    }
    error.clear();
    return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    ::dlerror();
    return ::dlsym(handle_, name);
}

}  // namespace plat
