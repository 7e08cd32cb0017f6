#pragma once
// SDL's video subsystem held open for a scope, for asking the display's size before the
// program (and its presenter) exist.
#include <optional>
#include <string>
#include <utility>

namespace plat::sdl {

class VideoSession {
  public:
    // driver: "x11", "dummy", ...; empty for SDL_VIDEODRIVER or SDL's own choice.
    explicit VideoSession(const std::string& driver = {});
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    bool Ok() const { return ok_; }
    // The size of the first display in pixels.
    std::optional<std::pair<int, int>> DesktopSize() const;

  private:
    bool ok_ = false;
};

// Sets the hints of the software drawing path; called before SDL's video starts.
void SetVideoHints();

}  // namespace plat::sdl
