#pragma once
// vshow: the display of one user's video. ShowFrame keeps the frame's bytes; the control draws
// them scaled to its rectangle when it is painted (see FramePicture). Mouse moves over it are
// its MouseMove event.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace vcapshow {

class vshow : public plat::Control {
  public:
    explicit vshow(std::string name = "vshow1");
    ~vshow() override;
    std::unique_ptr<plat::Control> CloneHidden() const override;
    const plat::Bitmap* CustomSurface() const override;

    // Display options, kept as set (the layout sets both; the display looks the same either
    // way).
    bool DisplayOptionA = false;
    bool DisplayOptionB = false;

    // Keeps the frame to draw; an empty frame changes nothing.
    void ShowFrame(std::span<const uint8_t> frame);
    // The bytes of the frame last given.
    const std::vector<uint8_t>& Frame() const;

  private:
    // The frame last given and its picture; see vshow.cpp.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vcapshow
