/*
 * Reads the program's settings from the environment and manages what the running program holds:
 * the instance lock, trace, forms, resolver and sound. Loop and registry entries made under this
 * App as owner are dropped by End, and again by the destructor for a program that goes without
 * End. End does its clean-up once but throws ProgramEnded on every call, so nothing after a call
 * to it runs.
 */
#include "platform/core/app.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/program_file.h"
#include "platform/core/window_registry.h"
#include "platform/net/http_fetch.h"
#include "platform/net/resolver.h"
#include "platform/sound/recording_sound.h"

namespace plat {
namespace {

// An unset variable and an empty one both give an empty string, so callers test only for empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

AppConfig ConfigFromEnvironment(const std::filesystem::path& executable, std::string commandLine) {
    AppConfig c;
    c.commandLine = std::move(commandLine);
    std::string home = Env("TABLECLIENT_HOME");
    if (!home.empty()) {
        c.programFolder = home;
    } else {
        std::error_code ec;
        std::filesystem::path exe = HowThisProgramStarted().file;
        // The error-code overload reports a failure without throwing.
        if (exe.empty()) exe = std::filesystem::absolute(executable, ec);
        c.programFolder = exe.parent_path();
    }
    c.tracePath = Env("TABLECLIENT_TRACE");
    c.keepTraceLines = false;
    std::string headless = Env("TABLECLIENT_HEADLESS");
    // "1" forces headless. Another non-empty value, such as "0", asks for a display even when
    // neither display variable is set.
    c.headless = headless == "1" ||
                 (headless.empty() && Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty());
    std::string screen = Env("TABLECLIENT_SCREEN");
    if (!screen.empty()) {
        int w = 0, h = 0;
        // A size out of range, such as 300x200, leaves the defaults and screenSizeSet false, so a
        // display's own size can still be taken.
        if (std::sscanf(screen.c_str(), "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 &&
            w <= 16384 && h <= 16384) {
            c.screenWidthPx = w;
            c.screenHeightPx = h;
            c.screenSizeSet = true;
        }
    }
    c.camera = Env("TABLECLIENT_CAMERA");
    std::string videoPort = Env("TABLECLIENT_VIDEO_PORT");
    int port = 0;
    char tail = 0;
    // The extra %c catches trailing text: "8000" converts one item and is accepted, "8000x"
    // converts two and is ignored. A port of 0 still counts as set.
    if (std::sscanf(videoPort.c_str(), "%d%c", &port, &tail) == 1 && port >= 0 && port <= 65535) {
        c.videoPort = port;
    }
    return c;
}

std::filesystem::path RuntimeDirFromEnvironment() {
    std::string dir = Env("TABLECLIENT_RUNTIME");
    if (!dir.empty()) return dir;
    std::string xdg = Env("XDG_RUNTIME_DIR");
    if (!xdg.empty()) return std::filesystem::path(xdg) / "tableclient";
    // The user id keeps the folders of different users apart in the shared /tmp.
    return std::filesystem::path("/tmp") / ("tableclient-" + std::to_string(::getuid()));
}

App::App(EventLoop& loop, WindowRegistry& registry, AppConfig config)
    : loop_(&loop),
      registry_(&registry),
      config_(std::move(config)),
      resolver_(std::make_unique<SystemResolver>(loop, this)),
      downloadOptions_(std::make_unique<HttpFetchOptions>()),
      sound_(std::make_unique<RecordingSound>([this](const std::string& l) { Trace(l); })) {}

App::~App() {
    registry_->UnregisterOwner(this);
    loop_->CancelOwner(this);
    // End sets the descriptor to -1, so a lock it has freed is not closed twice.
    if (instanceLockFd_ >= 0) ::close(instanceLockFd_);
}

std::string App::ProgramPath() const {
    std::string p = config_.programFolder.string();
    // The size test keeps a lone "/" whole, while "/opt/table//" becomes "/opt/table".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

void App::SetResolver(std::unique_ptr<NameResolver> resolver) {
    // A null resolver is ignored, because Resolver() dereferences the pointer unchecked; SetSound
    // keeps the same rule.
    if (resolver) resolver_ = std::move(resolver);
}

void App::SetDownloadOptions(HttpFetchOptions options) {
    *downloadOptions_ = std::move(options);
}

void App::SetSound(std::unique_ptr<Sound> sound) {
    if (sound) sound_ = std::move(sound);
}

App::InstanceLock App::TakeInstanceLock(std::string& fault) {
    if (instanceLockFd_ >= 0) return InstanceLock::Taken;
    int fd = registry_->TryLock(config_.instanceLockName, fault);
    // Exactly -1 means another copy holds the lock, so it is tested before the other negative
    // results, which mean failure.
    if (fd == -1) return InstanceLock::HeldByAnotherCopy;
    if (fd < 0) return InstanceLock::CannotBeTaken;
    instanceLockFd_ = fd;
    return InstanceLock::Taken;
}

void App::MessageBox(const std::string& text, const std::string& title) {
    Trace("msgbox " + title + ": " + text);
    // Without a display or a registered UI the call returns at once, leaving only the trace line.
    if (!config_.headless && messageBoxUi_) messageBoxUi_(text, title);
}

void App::Trace(const std::string& line) {
    if (config_.keepTraceLines) traceLines_.push_back(line);
    if (config_.tracePath.empty()) return;
    // The trace is the file its user named, appended to: a link there is followed. It is opened
    // without waiting, so that a named pipe in its place holds the window up neither without a
    // reader (the line is dropped) nor when full (the rest of the line is dropped).
    const int fd = ::open(config_.tracePath.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const std::string text = line + '\n';
    size_t done = 0;
    // A write may take only part of the line: after 10 of 25 bytes, the next starts at offset 10
    // with 15 left.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

void App::End(int code, const std::string& reason) {
    if (!ended_) {
        // Set before the hooks run, so a hook that calls End itself skips the clean-up and only
        // throws, which the loop below catches.
        ended_ = true;
        exitCode_ = code;
        endReason_ = reason;
        // The lock goes first, so that a program that has no descriptor left for its trace
        // still writes its end there.
        if (instanceLockFd_ >= 0) {
            ::close(instanceLockFd_);
            instanceLockFd_ = -1;
        }
        Trace("end " + std::to_string(code) + ": " + reason);
        // The hooks are moved out first, so one that adds another hook does not disturb this loop.
        auto hooks = std::move(endHooks_);
        for (auto& h : hooks) {
            try {
                h();
            } catch (...) {
                // An end hook only releases resources; nothing it throws may stop the end.
            }
        }
        registry_->UnregisterOwner(this);
        loop_->CancelOwner(this);
        if (!loop_->Simulated()) loop_->Quit(code);
    }
    // A later call throws its own code, while exitCode_ keeps the first: End(0) then End(1) throws
    // 1 and leaves 0.
    throw ProgramEnded{code};
}

void App::AddForm(Form& f) {
    // Only the pointer is kept, so a form must be removed before it is destroyed.
    forms_.push_back(&f);
}

void App::RemoveForm(Form& f) {
    std::erase(forms_, &f);
    // Cleared so that ActiveForm() does not return a form that has gone.
    if (activeForm_ == &f) activeForm_ = nullptr;
}

}  // namespace plat
