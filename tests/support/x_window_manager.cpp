#include "support/x_window_manager.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/real_clock.h"

namespace test {
namespace {

// Whether a client of the display has taken the redirection of the root window's children, as a
// window manager does when it starts managing windows.
bool WindowManagerRuns(const char* display) {
    Display* d = ::XOpenDisplay(display);
    if (!d) return false;
    XWindowAttributes root{};
    const bool runs = ::XGetWindowAttributes(d, DefaultRootWindow(d), &root) != 0 &&
                      (root.all_event_masks & SubstructureRedirectMask) != 0;
    ::XCloseDisplay(d);
    return runs;
}

}  // namespace

XWindowManager::~XWindowManager() {
    if (!rcFile_.empty()) ::unlink(rcFile_.c_str());
}

std::string XWindowManager::Start() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no X display: run under xvfb-run";
    if (::access("/usr/bin/twm", X_OK) != 0) return "no window manager: install twm";
    // twm's default fonts come from xfonts-base, which a bare machine lacks, and twm leaves when
    // it cannot open them; a small configuration asks only for the server's built-in "fixed".
    char rc[] = "/tmp/twmrc-XXXXXX";
    int fd = ::mkstemp(rc);
    if (fd < 0) return "cannot write a twm configuration";
    const std::string fonts =
        "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
        "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
    bool written = ::write(fd, fonts.data(), fonts.size()) == static_cast<ssize_t>(fonts.size());
    ::close(fd);
    if (!written) {
        ::unlink(rc);
        return "cannot write a twm configuration";
    }
    rcFile_ = rc;
    // LC_ALL=C: one plain font, no fontset for other charsets.
    if (!twm_.Start({"/usr/bin/twm", "-f", rc, "-display", display}, {{"LC_ALL", "C"}}))
        return "the window manager cannot be started";
    // twm leaves at once when another window manager runs; either way one manages windows once
    // the redirection of the root window's children is taken.
    if (!WaitUntil([&] { return WindowManagerRuns(display); }))
        return "the window manager did not start";
    return "";
}

bool TurnUntil(const std::function<void()>& turn, const std::function<bool()>& done) {
    return WaitUntil(done, kRealWaitMs, turn);
}

std::optional<std::string> XDoTool(const std::string& args, const std::string& display) {
    const std::string command = (display.empty() ? "" : "DISPLAY='" + display + "' ") +
                                "timeout -k 2 " + std::to_string(kRealWaitMs / 1000) + " xdotool " +
                                args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0) return std::nullopt;
    return out;
}

std::optional<ScreenPoint> PointerPlace(const std::string& display) {
    const std::optional<std::string> shell = XDoTool("getmouselocation --shell", display);
    ScreenPoint at;
    if (!shell || std::sscanf(shell->c_str(), "X=%d\nY=%d", &at.x, &at.y) != 2) return std::nullopt;
    return at;
}

bool MovePointer(ScreenPoint to, const std::string& display) {
    if (PointerPlace(display) == to) return true;
    return XDoTool("mousemove --sync " + std::to_string(to.x) + " " + std::to_string(to.y), display)
        .has_value();
}

bool ClickAt(ScreenPoint at, const std::string& display) {
    return MovePointer(at, display) && XDoTool("click 1", display).has_value();
}

std::optional<ScreenPoint> WindowPlace(const std::string& caption) {
    auto id = XDoTool("search --sync --onlyvisible --name '^" + caption + "$'");
    if (!id || id->empty()) return std::nullopt;
    auto shell = XDoTool("getwindowgeometry --shell " + id->substr(0, id->find('\n')));
    ScreenPoint at;
    if (!shell || shell->find("X=") == std::string::npos ||
        std::sscanf(shell->c_str() + shell->find("X="), "X=%d\nY=%d", &at.x, &at.y) != 2)
        return std::nullopt;
    return at;
}

}  // namespace test
