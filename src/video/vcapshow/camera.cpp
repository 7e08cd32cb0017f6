/*
 * Chooses a picture source by name: "none" fails with NoCamera, "pattern" gives drawn pictures,
 * and other names go to the Video4Linux2 opener.
 */
#include "video/vcapshow/camera.h"

namespace vcapshow {

bool PatternSource::Grab(std::span<uint8_t> frame) {
    DrawPattern(count_++, look_, frame);
    return true;
}

std::unique_ptr<CameraSource> OpenCamera(const std::string& name, CameraError& error) {
    error = CameraError::None;
    if (name == "none") {
        error = CameraError::NoCamera;
        return nullptr;
    }
    if (name == "pattern") return std::make_unique<PatternSource>();
    return OpenV4l2Camera(name, error);
}

}  // namespace vcapshow
