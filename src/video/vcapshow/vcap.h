#pragma once
// vcap: the own camera. StartCapture opens the camera the program is set up with (see
// SetCamera) and from then on raises OnCameraFrame fifteen times a second with one 24-bit BMP of
// 160 x 120 pixels, as an event of the loop; the control draws the newest frame. A camera that
// fails while capturing stops quietly. Every member may be called in any order, and twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace vcapshow {

class vcap : public plat::Control {
  public:
    // StartCapture's answers (the numbers of the camera's errors, see camera.h).
    static constexpr int16_t kCapturing = 0;
    static constexpr int16_t kNoCamera = 1;
    static constexpr int16_t kCameraBusy = 2;
    static constexpr int16_t kCameraFailed = 3;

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
    void SetCamera(std::string name);
    bool Capturing() const;
    // The newest frame captured, empty before the first.
    const std::vector<uint8_t>& NewestFrame() const;

  private:
    // The camera, the frame timer and the newest picture; see vcap.cpp.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vcapshow
