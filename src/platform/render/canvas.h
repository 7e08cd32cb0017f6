#pragma once
// Pixel operations on a 32-bit frame, each limited to a clip rectangle. Sources are pictures
// (alpha 0 = transparent, anything else opaque) and text masks (coverage 0-255).
#include <cstdint>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/ui/picture.h"

namespace plat::render {

// Coverage of a rendered text run, one byte per pixel.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

class Canvas {
  public:
    explicit Canvas(Bitmap& target) : target_(&target) {}

    Rect Bounds() const { return Rect{0, 0, target_->width, target_->height}; }

    void Fill(const Rect& r, const Rect& clip, uint32_t argb);
    // An outline one pixel wide along the inside of r.
    void Frame(const Rect& r, const Rect& clip, uint32_t argb);
    // The picture at its own size with its top-left corner at (x, y).
    void Blit(const Bitmap& src, int x, int y, const Rect& clip);
    // The picture scaled (nearest pixel) to fill dest.
    void Stretch(const Bitmap& src, const Rect& dest, const Rect& clip);
    // A part of a picture (sx, sy, sw, sh) scaled to dest; the part is cut to the picture.
    void StretchPart(const Bitmap& src, int sx, int sy, int sw, int sh, const Rect& dest,
                     const Rect& clip);
    // Text coverage in a colour with its top-left corner at (x, y).
    void Paint(const Mask& mask, int x, int y, uint32_t argb, const Rect& clip);

  private:
    Bitmap* target_;
};

// Whether a bitmap's pixel store matches its size (a picture from outside may not).
inline bool WellFormed(const Bitmap& b) {
    return b.width > 0 && b.height > 0 &&
           b.pixels.size() >= static_cast<size_t>(b.width) * static_cast<size_t>(b.height);
}

}  // namespace plat::render
