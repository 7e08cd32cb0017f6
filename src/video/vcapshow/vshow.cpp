#include "video/vcapshow/vshow.h"

#include "video/vcapshow/host.h"

namespace vcapshow {

vshow::vshow(std::string name) : Control(plat::ControlKind::Custom, std::move(name)) {}

std::unique_ptr<plat::Control> vshow::CloneHidden() const {
    auto p = std::make_unique<vshow>(Name());
    CopyPropertiesTo(*p);
    p->DisplayOptionA = DisplayOptionA;
    p->DisplayOptionB = DisplayOptionB;
    return p;
}

const plat::Bitmap* vshow::CustomSurface() const {
    return picture_.Surface(WidthPx(*this), HeightPx(*this));
}

void vshow::ShowFrame(std::span<const uint8_t> frame) {
    if (frame.empty()) return;
    picture_.Keep(std::vector<uint8_t>(frame.begin(), frame.end()));
    Touch();
}

}  // namespace vcapshow
