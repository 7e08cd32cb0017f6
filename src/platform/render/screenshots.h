#pragma once
// Pictures of the program's windows as PNG files, asked for by the program or from outside.
//
// From outside (tests, a person looking at a headless client): write a file named
// screenshot.request into the program folder (TABLECLIENT_HOME). Within a fraction of a second
// the client takes the file away and carries out each of its lines:
//   PATH                  the program's main window (the first of its windows that is shown)
//   window NAME PATH      the window whose form is named NAME (frmMain, Score, ...)
//   screen PATH           the whole screen, every window on it at its place
// A relative PATH is taken from the program folder. Each picture appears at once, complete
// (it is written beside and renamed into place); the trace records "screenshot PATH" or
// "screenshot failed PATH".
#include <filesystem>
#include <string>

#include "platform/core/app.h"
#include "platform/render/compositor.h"

namespace plat::render {

constexpr const char* kScreenshotRequestFile = "screenshot.request";
constexpr int64_t kScreenshotPollMs = 200;

class Screenshots {
  public:
    Screenshots(App& app, Compositor& compositor) : app_(&app), compositor_(&compositor) {}

    // The program's main window: the first of its windows (in the order they were made) that is
    // shown, minimised or not. False when no window is shown or the file cannot be written.
    bool MainWindow(const std::filesystem::path& png);
    bool Window(const Form& form, const std::filesystem::path& png);
    bool Screen(const std::filesystem::path& png);

    // Looks for the request file, at most once per poll period of the loop's clock, and not
    // while the thread is in a blocking sleep.
    void Poll();
    // Carries out one request line; false when it is malformed or the picture failed.
    bool Carry(const std::string& line);

  private:
    std::filesystem::path Resolve(const std::string& path) const;

    App* app_;
    Compositor* compositor_;
    int64_t lastPoll_ = -1;
};

}  // namespace plat::render
