#pragma once
// What a video control draws: the bytes of the newest frame, read with the platform's BMP reader
// only when the control is painted, and scaled to the control's size. A frame that cannot be
// read leaves the picture as it was.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/picture.h"

namespace vcapshow {

// The largest frame side a display draws.
constexpr int kMaxDisplaySide = 1024;

// Whether the bytes open as a BMP no larger than kMaxDisplaySide a side, before any pixel is
// read.
bool DisplayableSize(std::span<const uint8_t> bytes);
// The frame's picture; nullopt when it is not a BMP that a display draws.
std::optional<plat::Bitmap> ReadFramePicture(std::span<const uint8_t> bytes);

class FramePicture {
  public:
    // Keeps a new frame; an empty one is not kept.
    void Keep(std::vector<uint8_t> bytes);
    void Clear();
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // The picture scaled to width x height pixels; nullptr before a readable frame or without
    // an area.
    const plat::Bitmap* Surface(int width, int height) const;

  private:
    std::vector<uint8_t> bytes_;
    mutable bool unread_ = false;
    mutable std::optional<plat::Bitmap> picture_;
    mutable plat::Bitmap surface_;
    mutable bool surfaceStale_ = true;
};

}  // namespace vcapshow
