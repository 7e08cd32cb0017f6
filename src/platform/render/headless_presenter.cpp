#include "platform/render/headless_presenter.h"

namespace plat::render {

HeadlessPresenter::HeadlessPresenter(App& app)
    : app_(&app), compositor_(text_), screenshots_(app, compositor_) {}

HeadlessPresenter::~HeadlessPresenter() {
    if (!installed_) return;
    if (app_->GetPresenter() == this) app_->SetPresenter(nullptr);
    app_->Loop().SetPump(nullptr, 0);
}

void HeadlessPresenter::Install() {
    app_->SetPresenter(this);
    // The pump only looks for screenshot requests, so the loop may sleep between polls.
    app_->Loop().SetPump([this] { Pump(); }, kScreenshotPollMs);
    installed_ = true;
}

void HeadlessPresenter::Pump() {
    screenshots_.Poll();
}

bool HeadlessPresenter::Screenshot(const std::filesystem::path& png) {
    return screenshots_.MainWindow(png);
}

}  // namespace plat::render
