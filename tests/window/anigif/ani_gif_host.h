/*
 * Builds a small program around the control, so a test can call the control, move simulated time
 * with AdvanceTo and check what the events left in the public counters and lists. Those records
 * pile up until a test clears them. Each host has its own temporary folder, deleted with it.
 */
#pragma once
// A program with one form holding one ucAniGIF, on the simulated clock, recording the control's
// events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/loop.h"
#include "platform/core/window_registry.h"
#include "platform/ui/form.h"
#include "window/anigif/uc_ani_gif.h"

namespace anigif::testing {

inline std::filesystem::path FreshDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter the hosts within one
    // program.
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("anigif-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

class AniGifHost {
  public:
    AniGifHost()
        : dir_(FreshDir()),
          registry(loop, dir_),
          app(loop, registry, Config(dir_)),
          form(app, "frmTest") {
        form.SetScaleMode(plat::ScaleMode::Pixels);
        form.Add(gif);
        form.Show();
        gif.Move(0, 0, 150, 143);
        // Attached after the control is placed, so nothing reported during that setup is recorded.
        gif.OnLoopsEnded = [this] { ++loopsEnded; };
        gif.OnReportOver = [this](int32_t frame) { reportOver.push_back(frame); };
        gif.OnPropertyChanged = [this](const std::string& p) { changed.push_back(p); };
        gif.OnRemoteLoadFailure = [this] { ++remoteFailures; };
        gif.OnRemoteLoadComplete = [this](float w, float h, bool& cancel) {
            remoteComplete.push_back({w, h});
            cancel = cancelDownload;
        };
    }
    ~AniGifHost() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Takes a moment, not a span: at 50, AdvanceTo(200) advances by 150.
    void AdvanceTo(plat::Millis t) { loop.Advance(t - loop.Now()); }
    const std::filesystem::path& Dir() const { return dir_; }

  private:
    static plat::AppConfig Config(const std::filesystem::path& dir) {
        plat::AppConfig c;
        c.programFolder = dir;
        return c;
    }
    // Declared before the public members, as registry and app need it already built in their
    // constructors.
    std::filesystem::path dir_;

  public:
    plat::EventLoop loop{plat::EventLoop::ClockKind::Simulated};
    plat::WindowRegistry registry;
    plat::App app;
    plat::Form form;
    ucAniGIF gif{"bombPlayer"};

    int loopsEnded = 0;
    std::vector<int32_t> reportOver;
    std::vector<std::string> changed;
    int remoteFailures = 0;
    std::vector<std::pair<float, float>> remoteComplete;
    // Copied into the handler's cancel argument, so set it before the download completes.
    bool cancelDownload = false;
};

}  // namespace anigif::testing
