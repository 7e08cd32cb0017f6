/*
 * Resolves the opener's name against PATH, then launches it through a short-lived /bin/sh that
 * puts it in the background. ShellOpen writes one trace line on every path; with no opener set, or
 * in a headless app, it returns before anything is searched or spawned.
 */
#include "platform/ui/shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/write_signals.h"

extern char** environ;

namespace plat {
namespace {

// The program's full path when an executable of that name lies on the PATH.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view dirs(path);
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        // With "/usr/bin:/bin" the first pass takes "/usr/bin" and leaves "/bin"; an entry without
        // a colon is the last, and the empty rest ends the loop.
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// Starts the program in the background through a shell that exits at once, so that nothing is
// left for the program to wait for.
bool StartDetached(const std::string& program, const std::string& target) {
    // Program and target arrive as $0 and $1 inside quotes, so the shell does not parse spaces or
    // special characters in them.
    std::string script = "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &";
    std::vector<std::string> args = {"sh", "-c", script, program, target};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    GiveDefaultWriteSignals(attributes);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, "/bin/sh", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return false;
    int status = 0;
    // Only the shell is waited for, which also keeps it from staying behind as a zombie; a wait
    // cut short by a signal starts again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool ShellOpen(App& app, const std::string& target) {
    const std::string& opener = app.DesktopOpener();
    const std::string what = opener + " " + target;
    if (opener.empty()) {
        app.Trace("start failed " + target);
        return false;
    }
    if (app.Headless()) {
        app.Trace("start " + what);
        return true;
    }
    std::string program = FindOnPath(opener);
    bool ok = !program.empty() && StartDetached(program, target);
    app.Trace((ok ? "start " : "start failed ") + what);
    return ok;
}

}  // namespace plat
