#include "platform/sdl/video_session.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/x11_display_lost.h"
#include "platform/sdllib/sdl_library.h"

namespace plat::sdl {

void SetVideoHints() {
    if (!SdlAvailable()) return;
    // The software path: no GPU framebuffer behind the window surface (less memory, faster).
    sdl::Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl::Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl::Sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A click on a window that is not active reaches the control under it, as on the system.
    sdl::Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    sdl::Sdl().SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
}

bool DriverShowsNothing() {
    const char* name = sdl::Sdl().GetCurrentVideoDriver();
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

VideoSession::VideoSession(App& app, const std::string& driver) {
    if (!SdlAvailable()) {
        why_ = "the SDL library cannot be loaded";
        return;
    }
    lostDisplay_ = std::make_unique<EndOnLostDisplay>(app);
    SetVideoHints();
    if (!driver.empty()) sdl::Sdl().SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    ok_ = sdl::Sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!ok_) why_ = sdl::Sdl().GetError();
    if (!driver.empty()) sdl::Sdl().ResetHint(SDL_HINT_VIDEODRIVER);
    // Where no display can be opened SDL falls back on a driver that shows nothing; unless that
    // driver was asked for, there is no display.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (ok_ && driver.empty() && !(asked && *asked) && DriverShowsNothing()) {
        sdl::Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        ok_ = false;
        why_ = "SDL found no display it could open";
    }
}

VideoSession::~VideoSession() {
    if (ok_) sdl::Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    lostDisplay_.reset();  // only once SDL has closed the display
}

std::optional<std::pair<int, int>> VideoSession::DesktopSize() const {
    SDL_DisplayMode mode;
    if (!ok_ || sdl::Sdl().GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return {};
    return std::make_pair(mode.w, mode.h);
}

}  // namespace plat::sdl
