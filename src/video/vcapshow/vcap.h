#pragma once
// vcap: the own camera. StartCapture opens the camera the program is set up with (see
// SetCamera) and from then on raises OnCameraFrame fifteen times a second with one 24-bit BMP of
// 160 x 120 pixels, as an event of the loop; the control draws the newest frame. A camera that
// fails while capturing stops quietly. Every member may be called in any order, and twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/core/lifetime.h"
#include "platform/core/loop.h"
#include "video/vcapshow/camera.h"
#include "video/vcapshow/frame_picture.h"

namespace vcapshow {

class vcap : public plat::Control {
  public:
    // StartCapture's answers.
    static constexpr int16_t kCapturing = 0;
    static constexpr int16_t kNoCamera = static_cast<int16_t>(CameraError::NoCamera);
    static constexpr int16_t kCameraBusy = static_cast<int16_t>(CameraError::Busy);
    static constexpr int16_t kCameraFailed = static_cast<int16_t>(CameraError::Failed);

    explicit vcap(std::string name = "vcap1");
    ~vcap() override;
    std::unique_ptr<plat::Control> CloneHidden() const override;
    const plat::Bitmap* CustomSurface() const override;

    // Capture options, kept as set before a start; frames are the same whatever they hold.
    bool CaptureOptionA = false;
    bool CaptureOptionB = false;
    bool CaptureOptionC = false;
    // The capture setting, told to the peers as it is; 160 x 120 at fifteen a second is the one
    // format captured.
    int16_t CaptureSetting = 0;
    // The 40-byte info header of every frame.
    std::vector<uint8_t> CaptureHeader() const;

    void PrepareCapture();
    // 0 while capturing (also when it already was); kNoCamera, kCameraBusy or kCameraFailed
    // otherwise. Never throws.
    int16_t StartCapture();
    void StopCapture();
    // Lets the camera go and forgets the newest frame (at the end of the program).
    void CloseCapture();

    // One captured frame.
    std::function<void(std::vector<uint8_t>& frame)> OnCameraFrame;

    // Which camera StartCapture opens: "" the first capture device, "pattern", "none" or a
    // device path. Until it is set, the program's setting (TABLECLIENT_CAMERA).
    void SetCamera(std::string name) { camera_ = std::move(name); }
    bool Capturing() const { return source_ != nullptr; }
    // The newest frame captured, empty before the first.
    const std::vector<uint8_t>& NewestFrame() const { return picture_.Bytes(); }

  private:
    void Stop();
    void ScheduleFrame();
    void FrameDue();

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

}  // namespace vcapshow
