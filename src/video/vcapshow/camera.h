#pragma once
// Where captured pictures come from: the test pattern or a Video4Linux2 device. A source is
// asked for a picture at every frame time and never blocks.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "video/vcapshow/pattern.h"

namespace vcapshow {

// Why a camera could not be started; 0 is a running camera.
enum class CameraError : int16_t { None = 0, NoCamera = 1, Busy = 2, Failed = 3 };

class CameraSource {
  public:
    virtual ~CameraSource() = default;
    // Writes the newest picture into a frame of the capture size; false when there is no new
    // picture since the last call.
    virtual bool Grab(std::span<uint8_t> frame) = 0;
    // The source has failed for good (the device went away); capture stops.
    virtual bool Failed() const = 0;
};

class PatternSource : public CameraSource {
  public:
    explicit PatternSource(PatternLook look = {}) : look_(std::move(look)) {}
    bool Grab(std::span<uint8_t> frame) override;
    bool Failed() const override { return false; }

  private:
    PatternLook look_;
    uint32_t count_ = 0;
};

// Opens the camera by name ("" the first capture device, "pattern", "none", or a device path);
// nullptr with the reason when there is none to be had.
std::unique_ptr<CameraSource> OpenCamera(const std::string& name, CameraError& error);

// A Video4Linux2 device, converted to RGB by libv4l2; nullptr with the reason when it cannot be
// used. "" looks for the first capture device under /dev.
std::unique_ptr<CameraSource> OpenV4l2Camera(const std::string& path, CameraError& error);

}  // namespace vcapshow
