/*
 * Runs one espeak-ng process per job and gives a clip its final name after its process has exited
 * with status 0. Speak fills a map from process id to job; when the map is full, Finish waits for
 * whichever child ends first, takes it out and renames or removes its temporary file. The map
 * points into the caller's job vector, which must stay unchanged until Speak returns.
 */
#include "speak.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

extern char** environ;

namespace soundgen {
namespace {

// Start and Finish both work out this name, so it must depend on nothing but the output and this
// process: "a.wav" in process 123 gives "a.wav.tmp123". It stays in the output's folder, which
// keeps the rename on one file system.
std::filesystem::path TempOf(const std::filesystem::path& output) {
    std::filesystem::path tmp = output;
    tmp += ".tmp" + std::to_string(::getpid());
    return tmp;
}

// Starts espeak-ng for one job; the process id, or -1.
pid_t Start(const std::string& espeak, const SpeechJob& job) {
    std::vector<std::string> args = {espeak};
    args.insert(args.end(), job.voiceArgs.begin(), job.voiceArgs.end());
    args.push_back("-w");
    args.push_back(TempOf(job.output).string());
    // Ends the options, so a text that begins with a dash is spoken and not parsed.
    args.push_back("--");
    args.push_back(job.text);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here on.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Waits for one running job and finishes its file; false when it failed.
bool Finish(std::map<pid_t, const SpeechJob*>& running) {
    int status = 0;
    pid_t pid = ::waitpid(-1, &status, 0);
    while (pid < 0 && errno == EINTR)
        pid = ::waitpid(-1, &status, 0);
    if (pid < 0) {
        // No child is left to wait for: the remaining jobs are lost.
        running.clear();
        return false;
    }
    auto it = running.find(pid);
    if (it == running.end()) return false;
    const SpeechJob& job = *it->second;
    // The map holds just a pointer, so job stays valid after the erase.
    running.erase(it);
    std::filesystem::path tmp = TempOf(job.output);
    std::error_code ec;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "soundgen: espeak-ng failed for %s\n", job.output.c_str());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, job.output, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", job.output.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool Speak(const std::string& espeak, const std::vector<SpeechJob>& jobs, int parallel) {
    std::map<pid_t, const SpeechJob*> running;
    bool ok = true;
    for (const SpeechJob& job : jobs) {
        while (static_cast<int>(running.size()) >= parallel)
            ok = Finish(running) && ok;
        pid_t pid = Start(espeak, job);
        if (pid < 0) {
            std::fprintf(stderr, "soundgen: cannot run %s\n", espeak.c_str());
            ok = false;
            break;
        }
        running.emplace(pid, &job);
    }
    // Children already running are collected even after a failed start.
    while (!running.empty())
        ok = Finish(running) && ok;
    return ok;
}

}  // namespace soundgen
