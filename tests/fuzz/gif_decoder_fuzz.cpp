// libFuzzer target for the animated-GIF control's decoder: the picture loader's first frame, and
// the control's own load (block walk, frame strip, every frame decoded), composing and painting
// every frame plain, scaled and mirrored, and the frame export read back. Besides crashes and
// sanitizer reports it stops on an exported frame that does not read back as the strip holds it.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "window/anigif/drawing.h"
#include "window/anigif/first_frame.h"
#include "window/anigif/frame_export.h"
#include "window/anigif/frame_strip.h"
#include "window/anigif/gif_scan.h"

namespace {

using namespace anigif;
namespace raster = plat::raster;

// Small enough that every input runs fast; the limit checks are the same at any size.
constexpr int64_t kMaxPixels = int64_t{1} << 16;
// Frames painted per input at most.
constexpr int kMaxPaintedFrames = 8;

void PaintAll(GifImage& image, float sx, float sy) {
    int width = RoundHalfEven(double{sx} * image.canvasWidth);
    int height = RoundHalfEven(double{sy} * image.canvasHeight);
    auto colour = raster::Surface::Create(raster::Depth::Bits24, width, height, kMaxPixels);
    auto cover = raster::Surface::Create(raster::Depth::Bits1, width, height, kMaxPixels);
    if (!colour || !cover) return;
    int last = std::min(image.FrameCount(), kMaxPaintedFrames);
    for (int k = 1; k <= last; ++k)
        PaintCurrentFrame(image, k, DrawTarget{&*colour, &*cover}, sx, sy);
}

// The exported frame, read back by the picture loader, shows the strip's indices through the
// frame's palette, see-through at the transparent index.
void CheckExport(const GifImage& image, int k) {
    const GifFrameInfo& f = image.Frame(k);
    // A frame of no area has no picture to export.
    if (f.width <= 0 || f.height <= 0) {
        if (DecodeGifFirstFrame(EncodeFrameGif(image, k), kMaxPixels)) std::abort();
        return;
    }
    if (int64_t{f.width} * f.height > kMaxPixels / 4) return;
    std::optional<plat::Bitmap> back = DecodeGifFirstFrame(EncodeFrameGif(image, k), kMaxPixels);
    if (!back || back->width != f.width || back->height != f.height) std::abort();
    const raster::Surface& strip = *image.strip;
    const Palette& palette = image.FramePalette(k);
    for (int y = 0; y < f.height && y < strip.Height(); ++y) {
        for (int x = 0; x < f.width && f.stripX + x < strip.Width(); ++x) {
            uint8_t i = strip.IndexRow(y)[f.stripX + x];
            uint32_t want = f.transparent && i == f.transparentIndex
                                ? 0u
                                : 0xFF000000u | (i < palette.count ? palette.colours[i] : 0u);
            if (back->At(x, y) != want) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    (void)DecodeGifFirstFrame(bytes, kMaxPixels);

    GifScan scan;
    int n = ScanGifBlocks(bytes, scan);
    if (n == 0) return 0;
    GifImage image;
    FrameStripBuilder builder;
    // A running control with more than one frame decodes them all into the strip.
    if (!builder.Prepare(image, std::move(scan), n > 1, kMaxPixels)) return 0;
    builder.DecodeFrames(image, bytes, 1, n);

    PaintAll(image, 1.0f, 1.0f);
    PaintAll(image, 0.5f, 1.5f);
    MirrorFrames(image, 0, 3, 1, n, true);
    PaintAll(image, 1.0f, 1.0f);
    CheckExport(image, 1);
    CheckExport(image, n);
    return 0;
}
