#pragma once
// SDL's video subsystem held open for a scope: for asking the display's size before the program
// (and its presenter) start, and by the presenter for its windows. While it is open, and from
// before SDL opens the display until SDL has closed it, a loss of the display ends the app
// (EndOnLostDisplay).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/app.h"

namespace plat::sdl {

class EndOnLostDisplay;

class VideoSession {
  public:
    // driver: "x11", "dummy", ...; empty for SDL_VIDEODRIVER or SDL's own choice.
    explicit VideoSession(App& app, const std::string& driver = {});
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    bool Ok() const { return ok_; }
    // Why the display could not be opened, when it could not.
    const std::string& Why() const { return why_; }
    // The size of the first display in pixels.
    std::optional<std::pair<int, int>> DesktopSize() const;

  private:
    std::unique_ptr<EndOnLostDisplay> lostDisplay_;
    bool ok_ = false;
    std::string why_;
};

// Sets the hints of the software drawing path; called before SDL's video starts.
void SetVideoHints();

// Whether SDL's video runs on a driver that shows no window (offscreen, dummy).
bool DriverShowsNothing();

}  // namespace plat::sdl
