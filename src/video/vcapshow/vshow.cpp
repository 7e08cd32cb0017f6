/*
 * Keeps a copy of the last frame given to the display and asks FramePicture for a surface of the
 * control's current pixel size when one is wanted.
 */
#include "video/vcapshow/vshow.h"

#include "video/vcapshow/frame_picture.h"
#include "video/vcapshow/host.h"

namespace vcapshow {

struct vshow::Impl {
    FramePicture picture_;
};

vshow::vshow(std::string name)
    : Control(plat::ControlKind::Custom, std::move(name)), impl_(std::make_unique<Impl>()) {}

vshow::~vshow() = default;

std::unique_ptr<plat::Control> vshow::CloneHidden() const {
    // The copy gets the options but no frame, so its Frame() starts from a fresh FramePicture.
    auto p = std::make_unique<vshow>(Name());
    CopyPropertiesTo(*p);
    p->DisplayOptionA = DisplayOptionA;
    p->DisplayOptionB = DisplayOptionB;
    return p;
}

const plat::Bitmap* vshow::CustomSurface() const {
    return impl_->picture_.Surface(WidthPx(*this), HeightPx(*this));
}

void vshow::ShowFrame(std::span<const uint8_t> frame) {
    // Returning before Keep leaves the previous picture on display.
    if (frame.empty()) return;
    impl_->picture_.Keep(std::vector<uint8_t>(frame.begin(), frame.end()));
    Touch();
}

const std::vector<uint8_t>& vshow::Frame() const {
    return impl_->picture_.Bytes();
}

}  // namespace vcapshow
