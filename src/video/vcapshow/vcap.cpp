#include "video/vcapshow/vcap.h"

#include "platform/core/app.h"
#include "video/vcapshow/frame.h"
#include "video/vcapshow/host.h"

namespace vcapshow {

vcap::vcap(std::string name) : Control(plat::ControlKind::Custom, std::move(name)) {}

vcap::~vcap() {
    if (loop_ && timer_ != 0) loop_->Cancel(timer_);
}

std::unique_ptr<plat::Control> vcap::CloneHidden() const {
    auto p = std::make_unique<vcap>(Name());
    CopyPropertiesTo(*p);
    p->CaptureOptionA = CaptureOptionA;
    p->CaptureOptionB = CaptureOptionB;
    p->CaptureOptionC = CaptureOptionC;
    p->CaptureSetting = CaptureSetting;
    p->camera_ = camera_;
    return p;
}

const plat::Bitmap* vcap::CustomSurface() const {
    return picture_.Surface(WidthPx(*this), HeightPx(*this));
}

std::vector<uint8_t> vcap::CaptureHeader() const {
    return FrameInfoHeader();
}

void vcap::PrepareCapture() {
    TraceCall(*this, "camera prepare");
}

int16_t vcap::StartCapture() {
    TraceCall(*this, "camera start");
    if (source_) return kCapturing;
    plat::App* app = AppOf(*this);
    if (!app) return kCameraFailed;
    CameraError error = CameraError::None;
    try {
        source_ = OpenCamera(camera_.value_or(app->Config().camera), error);
    } catch (const std::exception&) {
        source_.reset();
        error = CameraError::Failed;
    }
    if (!source_) {
        return static_cast<int16_t>(error == CameraError::None ? CameraError::Failed : error);
    }
    loop_ = &app->Loop();
    owner_ = app;
    frame_ = BlankFrame();
    startedAt_ = loop_->Now();
    frameCount_ = 0;
    ScheduleFrame();
    return kCapturing;
}

void vcap::ScheduleFrame() {
    // Frame n is due n fifteenths of a second after the start, so the rate does not drift.
    ++frameCount_;
    plat::Millis due = startedAt_ + frameCount_ * 1000 / kFramesPerSecond;
    plat::Lifetime::Witness alive = lifetime_.Watch();
    timer_ = loop_->ScheduleAt(
        due,
        [this, alive] {
            if (alive.Gone()) return;
            timer_ = 0;
            FrameDue();
        },
        owner_);
}

void vcap::FrameDue() {
    if (!source_) return;
    bool fresh = source_->Grab(frame_);
    if (source_->Failed()) {
        // A camera that goes away stops the capture without a word.
        source_.reset();
        return;
    }
    ScheduleFrame();
    if (!fresh) return;
    picture_.Keep(frame_);
    Touch();
    if (OnCameraFrame) {
        std::vector<uint8_t> frame = frame_;
        OnCameraFrame(frame);
    }
}

void vcap::StopCapture() {
    TraceCall(*this, "camera stop");
    Stop();
}

void vcap::Stop() {
    source_.reset();
    if (loop_ && timer_ != 0) loop_->Cancel(timer_);
    timer_ = 0;
}

void vcap::CloseCapture() {
    Stop();
    picture_.Clear();
    Touch();
}

}  // namespace vcapshow
