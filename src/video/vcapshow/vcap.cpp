/*
 * Grabs camera frames on the application's event loop and passes each new one to the control's
 * picture and then to OnCameraFrame. A start opens the source and arms a timer for one frame;
 * FrameDue grabs, arms the next timer and publishes, so the chain keeps itself going until the
 * source is dropped. A non-null source_ is the mark of a running capture that start, stop and the
 * timer callback share.
 */
#include "video/vcapshow/vcap.h"

#include <optional>

#include "platform/core/app.h"
#include "platform/core/lifetime.h"
#include "platform/core/loop.h"
#include "video/vcapshow/camera.h"
#include "video/vcapshow/frame.h"
#include "video/vcapshow/frame_picture.h"
#include "video/vcapshow/host.h"

namespace vcapshow {

// StartCapture casts a CameraError straight to its answer, so renumbering either side has to stop
// the build.
static_assert(vcap::kNoCamera == static_cast<int16_t>(CameraError::NoCamera));
static_assert(vcap::kCameraBusy == static_cast<int16_t>(CameraError::Busy));
static_assert(vcap::kCameraFailed == static_cast<int16_t>(CameraError::Failed));

struct vcap::Impl {
    explicit Impl(vcap& owner) : self(owner) {}

    int16_t StartCapture();
    void Stop();
    void ScheduleFrame();
    void FrameDue();

    // The control whose trace, window and event these are.
    vcap& self;
    std::optional<std::string> camera_;
    std::unique_ptr<CameraSource> source_;
    FramePicture picture_;
    std::vector<uint8_t> frame_;
    plat::EventLoop* loop_ = nullptr;
    plat::EventLoop::Owner owner_ = nullptr;
    plat::EventLoop::TimerId timer_ = 0;
    plat::Millis startedAt_ = 0;
    int64_t frameCount_ = 0;
    plat::Lifetime lifetime_;
};

vcap::vcap(std::string name)
    : Control(plat::ControlKind::Custom, std::move(name)), impl_(std::make_unique<Impl>(*this)) {}

vcap::~vcap() {
    if (impl_->loop_ && impl_->timer_ != 0) impl_->loop_->Cancel(impl_->timer_);
}

// The copy takes the options and the camera choice, but not the open source, the timer or the
// picture, so it is not capturing until it is started itself.
std::unique_ptr<plat::Control> vcap::CloneHidden() const {
    auto p = std::make_unique<vcap>(Name());
    CopyPropertiesTo(*p);
    p->CaptureOptionA = CaptureOptionA;
    p->CaptureOptionB = CaptureOptionB;
    p->CaptureOptionC = CaptureOptionC;
    p->CaptureSetting = CaptureSetting;
    p->impl_->camera_ = impl_->camera_;
    return p;
}

const plat::Bitmap* vcap::CustomSurface() const {
    return impl_->picture_.Surface(WidthPx(*this), HeightPx(*this));
}

std::vector<uint8_t> vcap::CaptureHeader() const {
    return FrameInfoHeader();
}

void vcap::SetCamera(std::string name) {
    impl_->camera_ = std::move(name);
}

bool vcap::Capturing() const {
    return impl_->source_ != nullptr;
}

const std::vector<uint8_t>& vcap::NewestFrame() const {
    return impl_->picture_.Bytes();
}

void vcap::PrepareCapture() {
    TraceCall(*this, "camera prepare");
}

int16_t vcap::StartCapture() {
    TraceCall(*this, "camera start");
    return impl_->StartCapture();
}

int16_t vcap::Impl::StartCapture() {
    if (source_) return kCapturing;
    plat::App* app = AppOf(self);
    if (!app) return kCameraFailed;
    CameraError error = CameraError::None;
    try {
        source_ = OpenCamera(camera_.value_or(app->Config().camera), error);
    } catch (const std::exception&) {
        source_.reset();
        error = CameraError::Failed;
    }
    if (!source_) {
        // None is not among the numbers asserted above, so a missing source without an error is
        // reported as Failed.
        return static_cast<int16_t>(error == CameraError::None ? CameraError::Failed : error);
    }
    loop_ = &app->Loop();
    owner_ = app;
    frame_ = BlankFrame();
    // Due times are counted from both values, so a restart must reset them together.
    startedAt_ = loop_->Now();
    frameCount_ = 0;
    ScheduleFrame();
    return kCapturing;
}

void vcap::Impl::ScheduleFrame() {
    // Frame n is due n fifteenths of a second after the start, so the rate does not drift.
    ++frameCount_;
    // Multiplying before dividing keeps rounding from adding up: at 15 a second, frames 1, 2 and 3
    // are due 66, 133 and 200 ms after the start.
    plat::Millis due = startedAt_ + frameCount_ * 1000 / kFramesPerSecond;
    plat::Lifetime::Witness alive = lifetime_.Watch();
    timer_ = loop_->ScheduleAt(
        due,
        [this, alive] {
            if (alive.Gone()) return;
            // This timer has fired; clearing its id keeps Stop from cancelling a spent one.
            timer_ = 0;
            FrameDue();
        },
        owner_);
}

void vcap::Impl::FrameDue() {
    if (!source_) return;
    bool fresh = source_->Grab(frame_);
    if (source_->Failed()) {
        // A camera that goes away stops the capture without a word.
        source_.reset();
        return;
    }
    // Armed before the handler runs, so a StopCapture called inside OnCameraFrame finds the timer
    // and can cancel it.
    ScheduleFrame();
    if (!fresh) return;
    picture_.Keep(frame_);
    self.Touch();
    if (self.OnCameraFrame) {
        // The handler may change its argument; a copy keeps frame_ intact for the next Grab.
        std::vector<uint8_t> frame = frame_;
        self.OnCameraFrame(frame);
    }
}

void vcap::StopCapture() {
    TraceCall(*this, "camera stop");
    impl_->Stop();
}

void vcap::Impl::Stop() {
    source_.reset();
    if (loop_ && timer_ != 0) loop_->Cancel(timer_);
    timer_ = 0;
}

void vcap::CloseCapture() {
    impl_->Stop();
    impl_->picture_.Clear();
    Touch();
}

}  // namespace vcapshow
