/*
 * Holds the newest frame's bytes and turns them into a scaled picture on demand. Keep only stores
 * the bytes and marks them unread; Surface decodes them at the next paint and rescales when the
 * picture or the asked size has changed. An undecodable frame leaves the earlier picture in use.
 */
#include "video/vcapshow/frame_picture.h"

#include <cstdlib>

namespace vcapshow {

bool DisplayableSize(std::span<const uint8_t> b) {
    // 26 bytes reach just past the height field at offset 22, so the reads below stay inside the
    // data.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
    auto i32 = [&](size_t at) {
        return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | (uint32_t{b[at + 1]} << 8) |
                                    (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24));
    };
    int64_t width = i32(18);
    // A BMP with top-down rows has a negative height. The 64-bit value also holds the magnitude of
    // the smallest 32-bit integer.
    int64_t height = std::llabs(static_cast<int64_t>(i32(22)));
    return width > 0 && height > 0 && width <= kMaxDisplaySide && height <= kMaxDisplaySide;
}

std::optional<plat::Bitmap> ReadFramePicture(std::span<const uint8_t> bytes) {
    if (!DisplayableSize(bytes)) return std::nullopt;
    return plat::DecodeBmp(bytes);
}

void FramePicture::Keep(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return;
    bytes_ = std::move(bytes);
    unread_ = true;
}

void FramePicture::Clear() {
    bytes_.clear();
    unread_ = false;
    picture_.reset();
    surface_ = plat::Bitmap();
    surfaceStale_ = true;
}

const plat::Bitmap* FramePicture::Surface(int width, int height) const {
    // No control is larger than a screen; a size beyond that is a fault, not a picture.
    constexpr int kMaxSurfaceSide = 8192;
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return nullptr;
    }
    if (unread_) {
        // Read once per frame, at the first paint after it came.
        unread_ = false;
        if (auto read = ReadFramePicture(bytes_)) {
            picture_ = std::move(read);
            surfaceStale_ = true;
        }
    }
    if (!picture_) return nullptr;
    if (surfaceStale_ || surface_.width != width || surface_.height != height) {
        surface_ = plat::Bitmap(width, height);
        for (int y = 0; y < height; ++y) {
            // The product is taken in 64 bits; scaling 120 rows to 240 maps row 239 to 119.
            int sy = static_cast<int>(static_cast<int64_t>(y) * picture_->height / height);
            for (int x = 0; x < width; ++x) {
                int sx = static_cast<int>(static_cast<int64_t>(x) * picture_->width / width);
                surface_.At(x, y) = picture_->At(sx, sy);
            }
        }
        surfaceStale_ = false;
    }
    return &surface_;
}

}  // namespace vcapshow
