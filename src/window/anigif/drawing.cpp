/*
 * Paints frames by swapping colour tables on the shared strip and combining pixels with raster
 * operations. PaintCurrentFrame drives the work: an image with a canvas goes through ComposeFrame,
 * into the canvas, out to the target and through its disposal, while other images go from the
 * strip to the target directly. The canvas, mask and backup carry over between calls, so composed
 * frames build on those painted before them, starting at frame 1. image.marker names the palette
 * now in the strip's table, -1 for none, and must change whenever another table is loaded.
 */
#include "window/anigif/drawing.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <span>

namespace anigif {
namespace {

using raster::Rect;
using raster::Rop;

// One transfer into a draw target, applied to its colours and to its cover.
void Transfer(DrawTarget dst, const Rect& to, const raster::Surface& src, const Rect& from, Rop rop,
              bool stretch) {
    auto draw = [&](raster::Surface& surface) {
        if (stretch) {
            raster::StretchBlt(surface, to, src, from.x, from.y, from.width, from.height, rop,
                               raster::StretchMode::Halftone);
        } else {
            raster::BitBlt(surface, to, src, from.x, from.y, rop);
        }
    };
    draw(*dst.colour);
    if (!dst.cover) return;
    switch (rop) {
        case Rop::Copy:  // the whole rectangle is painted
            raster::FillRect(*dst.cover, to, raster::kBlack);
            break;
        case Rop::And:  // painted where the source is black
            // Black counts as 0, so the AND clears the cover there; elsewhere it keeps what the
            // cover held, including pixels painted earlier.
            draw(*dst.cover);
            break;
        case Rop::Or:  // adds colour only where the AND before it painted
            break;
    }
}

// Loads `count` entries of a palette into the strip's colour table.
void LoadTable(raster::Surface& strip, const raster::Rgb* colours, int count) {
    strip.SetColorTable(0, std::span<const raster::Rgb>(colours, static_cast<size_t>(count)));
}

Rect FrameRect(const GifFrameInfo& f) {
    return Rect{f.left, f.top, f.width, f.height};
}

}  // namespace

// Values outside the int range saturate, which keeps the cast defined. NaN fails the range test
// and also v > 0, so it gives INT32_MIN. 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) {
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    if (!(v > -2147483648.0 && v < 2147483647.0)) return v > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int>(std::nearbyint(v));
}

void BlitFrame(GifImage& image, int frame, DrawTarget dst, bool stretch, const Rect& to) {
    if (to.width <= 0 || to.height <= 0 || !dst.colour) return;

    if (frame < 0) {  // the composed canvas
        if (!image.canvas) return;
        Rect whole{0, 0, image.canvasWidth, image.canvasHeight};
        // The canvas is black wherever the mask is white, so the OR changes nothing where the AND
        // kept the target. Without a mask the whole canvas counts as opaque.
        if (image.mask) {
            Transfer(dst, to, *image.mask, whole, Rop::And, stretch);
            Transfer(dst, to, *image.canvas, whole, Rop::Or, stretch);
        } else {
            Transfer(dst, to, *image.canvas, whole, Rop::Copy, stretch);
        }
        return;
    }

    if (!image.HasFrame(frame) || !image.strip) return;
    raster::Surface& strip = *image.strip;
    const GifFrameInfo& f = image.Frame(frame);
    const Palette& palette = image.FramePalette(frame);
    Rect from{f.stripX, 0, f.width, f.height};
    Rop final = Rop::Copy;
    if (f.transparent) {
        // Black where the frame is opaque, white where it is transparent: AND keeps the
        // destination under the transparent pixels and clears it under the others.
        image.maskPalette[f.transparentIndex] = raster::kWhite;
        LoadTable(strip, image.maskPalette.data(), palette.count);
        // Entries of maskPalette are black between uses; a white one left behind would make that
        // index transparent in a later frame's mask.
        image.maskPalette[f.transparentIndex] = raster::kBlack;
        Transfer(dst, to, strip, from, Rop::And, stretch);
        final = Rop::Or;
    }
    // A transparent frame has just put mask colours into the table, so it needs its real ones even
    // if the marker matches. An opaque frame reloads only when the table holds something else.
    if (f.transparent || image.marker != f.palette) {
        if (f.transparent) {
            // Transparent pixels add nothing to the OR.
            std::array<raster::Rgb, 256> colours = palette.colours;
            colours[f.transparentIndex] = raster::kBlack;
            LoadTable(strip, colours.data(), palette.count);
            // The table now differs from the palette in one entry, so no palette number describes
            // it.
            image.marker = -1;
        } else {
            LoadTable(strip, palette.colours.data(), palette.count);
            image.marker = f.palette;
        }
    }
    Transfer(dst, to, strip, from, final, stretch);
}

bool PaintCurrentFrame(GifImage& image, int k, DrawTarget dst, float sx, float sy) {
    if (!image.HasFrame(k)) return false;
    bool stretch = sx != 1.0f || sy != 1.0f;
    const GifFrameInfo& f = image.Frame(k);
    if (image.usesCanvas) {
        ComposeFrame(image, k, false);
        if (image.canvas) {
            // ComposeFrame has already updated the mask, so this transfer takes no cover. It is
            // unscaled because the canvas keeps the picture's own size.
            BlitFrame(image, k, DrawTarget{&*image.canvas, nullptr}, false, FrameRect(f));
        }
        Rect to{0, 0, RoundHalfEven(double{sx} * image.canvasWidth),
                RoundHalfEven(double{sy} * image.canvasHeight)};
        BlitFrame(image, -k, dst, stretch, to);
        // Disposal runs right after the transfer, which leaves the canvas ready for the next frame
        // while the target still shows this one.
        if (f.disposal == 2 || f.disposal == 3) ComposeFrame(image, k, true);
    } else {
        // Position and size round separately: at scale 0.5 a frame with left 3 and width 5 gets
        // left 2 (from 1.5) and width 2 (from 2.5). A size that rounds to 0 draws nothing, as
        // BlitFrame returns early.
        Rect to{RoundHalfEven(double{sx} * f.left), RoundHalfEven(double{sy} * f.top),
                RoundHalfEven(double{sx} * f.width), RoundHalfEven(double{sy} * f.height)};
        BlitFrame(image, k, dst, stretch, to);
    }
    return true;
}

void ComposeFrame(GifImage& image, int k, bool after) {
    if (!image.canvas || !image.HasFrame(k)) return;
    raster::Surface& canvas = *image.canvas;
    const GifFrameInfo& f = image.Frame(k);
    Rect rect = FrameRect(f);

    if (after) {
        if (f.disposal == 2) {
            raster::FillRect(canvas, rect, raster::kBlack);
            if (image.mask) raster::FillRect(*image.mask, rect, raster::kWhite);
        } else if (f.disposal == 3 && image.backup.rect == rect) {
            // The rectangles match here, so a backup of another place or size is not copied. A
            // surface that could not be created is skipped.
            GifImage::Backup& b = image.backup;
            if (b.canvas) raster::BitBlt(canvas, rect, *b.canvas, 0, 0, Rop::Copy);
            if (b.mask && image.mask) raster::BitBlt(*image.mask, rect, *b.mask, 0, 0, Rop::Copy);
        }
        return;
    }

    if (k == 1) {  // every pass starts from an empty, fully transparent canvas
        raster::FillRect(canvas, Rect{0, 0, canvas.Width(), canvas.Height()}, raster::kBlack);
        if (image.mask) {
            raster::FillRect(*image.mask, Rect{0, 0, canvas.Width(), canvas.Height()},
                             raster::kWhite);
        }
    }
    // The backup must come after the clearing for frame 1 and before the frame is drawn, or
    // disposal would bring back the wrong pixels.
    if (f.disposal == 3) {
        GifImage::Backup& b = image.backup;
        b = GifImage::Backup{};
        b.rect = rect;
        b.canvas = raster::Surface::Create(raster::Depth::Bits24, rect.width, rect.height);
        if (b.canvas)
            raster::BitBlt(*b.canvas, Rect{0, 0, rect.width, rect.height}, canvas, rect.x, rect.y,
                           Rop::Copy);
        if (image.mask) {
            b.mask = raster::Surface::Create(raster::Depth::Bits1, rect.width, rect.height);
            if (b.mask)
                raster::BitBlt(*b.mask, Rect{0, 0, rect.width, rect.height}, *image.mask, rect.x,
                               rect.y, Rop::Copy);
        }
    }
    // An opaque frame uses an all-black table, so the copy marks its whole rectangle as painted.
    // For a transparent one the AND leaves 1 only where the mask was 1 and the frame is
    // transparent too.
    if (image.mask && image.strip) {
        const Palette& palette = image.FramePalette(k);
        if (f.transparent) image.maskPalette[f.transparentIndex] = raster::kWhite;
        LoadTable(*image.strip, image.maskPalette.data(), palette.count);
        raster::BitBlt(*image.mask, rect, *image.strip, f.stripX, 0,
                       f.transparent ? Rop::And : Rop::Copy);
        image.maskPalette[f.transparentIndex] = raster::kBlack;
        image.marker = -1;
    }
}

void MirrorFrames(GifImage& image, int from, int to, int first, int last, bool withCanvas) {
    // Only the bits that differ need a flip, since flipping twice restores the picture: from 1 to
    // 3 gives 2, a top-bottom flip alone.
    int change = (from ^ to) & 3;
    if (change == 0) return;
    auto flip = [change](raster::Surface& s, const Rect& r) {
        if (change & 1) {
            raster::StretchBlt(s, r, s, r.x + r.width - 1, r.y, -r.width, r.height, Rop::Copy,
                               raster::StretchMode::ColorOnColor);
        }
        if (change & 2) {
            raster::StretchBlt(s, r, s, r.x, r.y + r.height - 1, r.width, -r.height, Rop::Copy,
                               raster::StretchMode::ColorOnColor);
        }
    };
    first = std::max(first, 1);
    last = std::min(last, image.FrameCount());
    for (int k = first; k <= last; ++k) {
        GifFrameInfo& f = image.Frame(k);
        // With a canvas 100 wide, a frame at left 10 and width 30 moves to 60, and a second flip
        // brings it back to 10. stripX stays, because the pixels are mirrored within the frame's
        // own strip area.
        if (change & 1) f.left = image.canvasWidth - (f.left + f.width);
        if (change & 2) f.top = image.canvasHeight - (f.top + f.height);
        if (image.strip) flip(*image.strip, Rect{f.stripX, 0, f.width, f.height});
    }
    if (withCanvas) {
        Rect whole{0, 0, image.canvasWidth, image.canvasHeight};
        if (image.canvas) flip(*image.canvas, whole);
        if (image.mask) flip(*image.mask, whole);
    }
}

}  // namespace anigif
