/*
 * Cuts each shape to the caller's clip and to the frame before any row pointer is taken, so the
 * inner loops need no bounds checks of their own. Fill and Frame store the given pixel as it is,
 * alpha included. Blit and StretchPart treat a picture's alpha as on or off and write opaque
 * pixels, while Paint mixes one colour in by coverage.
 */
#include "platform/render/canvas.h"

#include <algorithm>

#include "platform/render/color.h"

namespace plat::render {

void Canvas::Fill(const Rect& r, const Rect& clip, uint32_t argb) {
    Rect c = r.Intersect(clip).Intersect(Bounds());
    if (c.Empty()) return;
    for (int y = c.y0; y < c.y1; ++y) {
        uint32_t* row = &target_->At(0, y);
        std::fill(row + c.x0, row + c.x1, argb);
    }
}

void Canvas::Frame(const Rect& r, const Rect& clip, uint32_t argb) {
    // An empty r would still give strips: with x0 = x1 = 5 the left edge below would cover column
    // 5.
    if (r.Empty()) return;
    Fill(Rect{r.x0, r.y0, r.x1, r.y0 + 1}, clip, argb);
    Fill(Rect{r.x0, r.y1 - 1, r.x1, r.y1}, clip, argb);
    Fill(Rect{r.x0, r.y0, r.x0 + 1, r.y1}, clip, argb);
    Fill(Rect{r.x1 - 1, r.y0, r.x1, r.y1}, clip, argb);
}

void Canvas::Blit(const Bitmap& src, int x, int y, const Rect& clip) {
    // The loops read the source through a raw pointer, so a pixel store smaller than width times
    // height must be turned away here.
    if (!WellFormed(src)) return;
    Rect c = Rect{x, y, x + src.width, y + src.height}.Intersect(clip).Intersect(Bounds());
    if (c.Empty()) return;
    for (int ty = c.y0; ty < c.y1; ++ty) {
        // Starts at the first visible source pixel: with x = -3 and the cut at column 0, each row
        // begins 3 pixels in.
        const uint32_t* s =
            src.pixels.data() + static_cast<size_t>(ty - y) * src.width + (c.x0 - x);
        uint32_t* d = &target_->At(c.x0, ty);
        for (int n = c.x1 - c.x0; n > 0; --n, ++s, ++d) {
            if (*s >> 24) *d = *s | 0xFF000000u;
        }
    }
}

void Canvas::Stretch(const Bitmap& src, const Rect& dest, const Rect& clip) {
    StretchPart(src, 0, 0, src.width, src.height, dest, clip);
}

void Canvas::StretchPart(const Bitmap& src, int sx, int sy, int sw, int sh, const Rect& dest,
                         const Rect& clip) {
    if (!WellFormed(src) || dest.Empty()) return;
    // Cut the source part to the picture.
    int sx0 = std::clamp(sx, 0, src.width), sy0 = std::clamp(sy, 0, src.height);
    // A negative width counts as zero. With sx = -2, sw = 5 and a picture 10 wide, columns 0 to 2
    // remain and are spread over the whole of dest.
    int sx1 = std::clamp(sx + std::max(sw, 0), 0, src.width);
    int sy1 = std::clamp(sy + std::max(sh, 0), 0, src.height);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    int partW = sx1 - sx0, partH = sy1 - sy0;
    Rect c = dest.Intersect(clip).Intersect(Bounds());
    if (c.Empty()) return;
    int64_t dw = dest.Width(), dh = dest.Height();
    // Source columns are worked out once and reused for each row. They are measured from dest, not
    // from the cut rectangle, so clipping does not shift the picture. Two source columns over a
    // dest 5 wide give 0, 0, 0, 1, 1.
    std::vector<int> cols(static_cast<size_t>(c.Width()));
    for (int x = c.x0; x < c.x1; ++x)
        cols[x - c.x0] = sx0 + static_cast<int>((x - dest.x0) * static_cast<int64_t>(partW) / dw);
    for (int y = c.y0; y < c.y1; ++y) {
        int syy = sy0 + static_cast<int>((y - dest.y0) * static_cast<int64_t>(partH) / dh);
        const uint32_t* srow = src.pixels.data() + static_cast<size_t>(syy) * src.width;
        uint32_t* d = &target_->At(c.x0, y);
        for (int col : cols) {
            uint32_t p = srow[col];
            if (p >> 24) *d = p | 0xFF000000u;
            ++d;
        }
    }
}

void Canvas::Paint(const Mask& mask, int x, int y, uint32_t argb, const Rect& clip) {
    if (mask.width <= 0 || mask.height <= 0 ||
        mask.alpha.size() < static_cast<size_t>(mask.width) * mask.height) {
        return;
    }
    Rect c = Rect{x, y, x + mask.width, y + mask.height}.Intersect(clip).Intersect(Bounds());
    if (c.Empty()) return;
    for (int ty = c.y0; ty < c.y1; ++ty) {
        const uint8_t* a = &mask.alpha[static_cast<size_t>(ty - y) * mask.width + (c.x0 - x)];
        uint32_t* d = &target_->At(c.x0, ty);
        for (int n = c.x1 - c.x0; n > 0; --n, ++a, ++d) {
            // Full coverage stores argb unmixed, and zero coverage leaves the frame pixel alone.
            if (*a == 255) {
                *d = argb;
            } else if (*a) {
                *d = Blend(*d, argb, *a);
            }
        }
    }
}

}  // namespace plat::render
