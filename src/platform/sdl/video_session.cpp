#include "platform/sdl/video_session.h"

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

VideoSession::VideoSession(const std::string& driver) {
    if (!SdlAvailable()) return;
    SetVideoHints();
    if (!driver.empty()) sdl::Sdl().SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    ok_ = sdl::Sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!driver.empty()) sdl::Sdl().ResetHint(SDL_HINT_VIDEODRIVER);
}

VideoSession::~VideoSession() {
    if (ok_) sdl::Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<std::pair<int, int>> VideoSession::DesktopSize() const {
    SDL_DisplayMode mode;
    if (!ok_ || sdl::Sdl().GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return {};
    return std::make_pair(mode.w, mode.h);
}

}  // namespace plat::sdl
