#pragma once
// The presenter of a client without a display: nothing is drawn until a picture is asked for,
// either by the program (Screenshot) or from outside through the request file (see
// screenshots.h). Installing it hooks it into the program's loop.
#include <filesystem>

#include "platform/core/app.h"
#include "platform/render/compositor.h"
#include "platform/render/screenshots.h"
#include "platform/render/text_painter.h"
#include "platform/ui/presenter.h"

namespace plat::render {

class HeadlessPresenter : public Presenter {
  public:
    explicit HeadlessPresenter(App& app);
    ~HeadlessPresenter() override;
    HeadlessPresenter(const HeadlessPresenter&) = delete;
    HeadlessPresenter& operator=(const HeadlessPresenter&) = delete;

    // Becomes the program's presenter and the loop's pump.
    void Install();

    void Pump() override;
    bool Screenshot(const std::filesystem::path& png) override;

    Compositor& GetCompositor() { return compositor_; }
    Screenshots& GetScreenshots() { return screenshots_; }

  private:
    App* app_;
    bool installed_ = false;
    TextPainter text_;
    Compositor compositor_;
    Screenshots screenshots_;
};

}  // namespace plat::render
