#include "platform/core/shared_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/shared_object_check.h"
#include "platform/core/write_signals.h"

extern char** environ;

namespace plat {
namespace {

// A copy of this program started with this variable set tries to load the library it names and
// ends at once, before anything else of the program runs: it ends with kTrialLoaded when the
// loader took the library, kTrialRefused when the loader refused it with an error, and any other
// way when the load itself ended the process (a library whose tables or code are damaged).
constexpr const char* kTrialVariable = "TABLECLIENT_LIBRARY_TRIAL";
constexpr int kTrialLoaded = 0;
constexpr int kTrialRefused = 3;
// A trial that has not ended by then is taken as a library that holds up whoever loads it.
constexpr std::chrono::seconds kTrialTime{5};

__attribute__((constructor)) void TryLibraryAndEnd() {
    const char* path = std::getenv(kTrialVariable);
    if (!path) return;
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ::_exit(handle ? kTrialLoaded : kTrialRefused);
}

// The first line the trial wrote on its error output (the loader's own words), if any.
std::string FirstLine(int fd) {
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return {};
    std::string_view text(buf, static_cast<size_t>(n));
    text = text.substr(0, text.find('\n'));
    return std::string(text);
}

// How the trial ended, in words; empty when the loader took the library or refused it with an
// error of its own, which the load in this process then gives.
std::string TrialProblem(int status, const std::string& said) {
    if (WIFEXITED(status) &&
        (WEXITSTATUS(status) == kTrialLoaded || WEXITSTATUS(status) == kTrialRefused)) {
        return {};
    }
    std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) + " (" +
                                                ::strsignal(WTERMSIG(status)) + ")"
                                          : "status " + std::to_string(WEXITSTATUS(status));
    std::string problem = "loading the library ends the process that loads it, with " + how;
    if (!said.empty()) problem += ": " + said;
    return problem;
}

// Loads the library in a short-lived copy of this program first, so that a library that would
// end the process (a file damaged inside, zeros where the loader's tables should be) ends only
// the copy. Empty when this process may load it; else why not.
std::string TryInAnotherProcess(const std::filesystem::path& path) {
    const std::string variable = std::string(kTrialVariable) + "=" + path.string();
    std::vector<char*> env;
    const std::string prefix = std::string(kTrialVariable) + "=";
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, prefix.size()) != prefix) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    std::string name = "library-trial";
    char* argv[] = {name.data(), nullptr};

    int said[2];
    if (::pipe2(said, O_CLOEXEC | O_NONBLOCK) != 0) return "the library cannot be tried: no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    GiveDefaultWriteSignals(attributes);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(said[1]);
    if (spawned != 0) {
        ::close(said[0]);
        return std::string("the library cannot be tried: ") + std::strerror(spawned);
    }

    const auto deadline = std::chrono::steady_clock::now() + kTrialTime;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            ::close(said[0]);
            return "the library's trial was lost";
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            ::close(said[0]);
            return "loading the library did not end within " + std::to_string(kTrialTime.count()) +
                   " seconds";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::string problem = TrialProblem(status, FirstLine(said[0]));
    ::close(said[0]);
    return problem;
}

}  // namespace

SharedLibrary::~SharedLibrary() {
    Close();
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary SharedLibrary::Open(const std::filesystem::path& path, std::string& error) {
    // The loader maps what the headers say without looking at the file's length: a library cut
    // short would end the process when its missing bytes are touched.
    if (!CheckSharedObject(path, error)) return SharedLibrary();
    if (std::string problem = TryInAnotherProcess(path); !problem.empty()) {
        error = path.string() + ": " + problem;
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

void SharedLibrary::Keep() {
    handle_ = nullptr;
}

void SharedLibrary::Close() {
    if (handle_) ::dlclose(std::exchange(handle_, nullptr));
}

}  // namespace plat
