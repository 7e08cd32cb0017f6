/*
 * Lays the frames out side by side in one 8-bit surface and decodes their colour indices into it.
 * Prepare has to run first: it takes over the scan's tables, assigns each frame its strip column
 * and keeps the data spans that DecodeFrames reads later. DecodeFrames may then be called for
 * successive ranges, with the same file bytes that were scanned. Both leave the identity table in
 * the strip and the marker at -1, so the next drawing loads its palette.
 */
#include "window/anigif/frame_strip.h"

#include <algorithm>
#include <climits>

namespace anigif {

std::array<raster::Rgb, 256> IdentityPalette() {
    std::array<raster::Rgb, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<raster::Rgb>(i);
    return table;
}

FrameStripBuilder::FrameStripBuilder() : decoder_(std::make_unique<LzwDecoder>()) {}

bool FrameStripBuilder::Prepare(GifImage& image, GifScan&& scan, bool allFrames,
                                int64_t maxPixels) {
    image.frames = std::move(scan.frames);
    image.palettes = std::move(scan.palettes);
    image.canvasWidth = scan.canvasWidth;
    image.canvasHeight = scan.canvasHeight;
    spans_ = std::move(scan.spans);
    if (image.frames.empty() || spans_.size() != image.frames.size()) return false;

    int64_t sumWidth = 0;
    int32_t maxHeight = 0;
    bool anyTransparent = false;
    bool everyFrameRestores = true;  // every frame has disposal 2
    bool someFrameRestores = false;  // some frame has disposal 2 or 3
    for (GifFrameInfo& f : image.frames) {
        // Widths of 100, 50 and 80 give columns 0, 100 and 150 and a strip 230 wide. The sum is
        // kept in 64 bits; a column too large for the field saturates.
        f.stripX = static_cast<int32_t>(std::min<int64_t>(sumWidth, INT32_MAX));
        sumWidth += f.width;
        maxHeight = std::max(maxHeight, f.height);
        anyTransparent = anyTransparent || f.transparent;
        if (f.disposal != 2) everyFrameRestores = false;
        if (f.disposal == 2 || f.disposal == 3) someFrameRestores = true;
    }

    const GifFrameInfo& first = image.frames.front();
    int64_t stripWidth = first.width;
    int32_t stripHeight = first.height;
    image.usesCanvas = false;
    bool withMask = false;
    if (allFrames) {
        stripWidth = sumWidth;
        stripHeight = maxHeight;
        // When every frame is cleared after showing, no frame depends on an earlier one and each
        // can be painted straight from the strip.
        image.usesCanvas = !everyFrameRestores;
        // A mask is needed when canvas pixels may be transparent: a disposal clears or restores
        // them, the first frame has holes, or a later transparent frame can lie over an area that
        // the first did not cover.
        withMask = someFrameRestores || first.transparent ||
                   (anyTransparent &&
                    (first.width != image.canvasWidth || first.height != image.canvasHeight));
    }
    if (stripWidth > INT_MAX) return false;
    image.strip = raster::Surface::Create(raster::Depth::Bits8, static_cast<int>(stripWidth),
                                          stripHeight, maxPixels);
    if (!image.strip) return false;
    auto identity = IdentityPalette();
    image.strip->SetColorTable(0, identity);
    image.marker = -1;
    image.maskPalette.fill(raster::kBlack);
    if (image.usesCanvas) CreateFrameBuffers(image, withMask, maxPixels);
    return true;
}

void FrameStripBuilder::DecodeFrames(GifImage& image, std::span<const uint8_t> bytes, int first,
                                     int last) {
    if (!image.strip) return;
    raster::Surface& strip = *image.strip;
    // Drawing may have left a palette in the strip's table.
    auto identity = IdentityPalette();
    strip.SetColorTable(0, identity);
    image.marker = -1;

    first = std::max(first, 1);
    last = std::min(last, image.FrameCount());
    for (int k = first; k <= last; ++k) {
        const GifFrameInfo& f = image.Frame(k);
        const GifFrameSpan& span = spans_[k - 1];
        if (f.width <= 0 || f.height <= 0) continue;
        size_t area = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
        // The buffer only grows and is reused, so it can hold indices of earlier frames past the
        // decoded count; the copy loop stops at r.pixels to keep them out.
        if (pixels_.size() < area) pixels_.resize(area);
        std::span<uint8_t> out(pixels_.data(), area);
        LzwDecoder::Result r =
            decoder_->Decode(bytes, span.dataStart, span.start + span.length, out);

        // Copy the decoded rows into the strip, in picture order.
        int columns = std::min<int64_t>(f.width, int64_t{strip.Width()} - f.stripX);
        // A strip made for frame 1 alone has no room for the others: with a width of 100, frame 2
        // starts at column 100 and gets 0 columns.
        if (columns <= 0) continue;
        size_t done = r.pixels;
        for (int row = 0; row < f.height && done > 0; ++row) {
            // The last row may be partial: 250 pixels at width 100 fill rows of 100, 100 and 50.
            size_t n = std::min<size_t>(done, static_cast<size_t>(f.width));
            int y = span.interlaced ? InterlacedRow(row, f.height) : row;
            if (y < strip.Height()) {
                std::copy_n(out.data() + static_cast<size_t>(row) * f.width,
                            std::min<size_t>(n, static_cast<size_t>(columns)),
                            strip.IndexRow(y) + f.stripX);
            }
            done -= n;
        }
    }
}

void CreateFrameBuffers(GifImage& image, bool withMask, int64_t maxPixels) {
    image.canvas = raster::Surface::Create(raster::Depth::Bits24, image.canvasWidth,
                                           image.canvasHeight, maxPixels);
    // A mask from an earlier canvas is dropped even when no new one is made, so the mask exists
    // only together with a canvas.
    image.mask.reset();
    if (image.canvas && withMask) {
        image.mask = raster::Surface::Create(raster::Depth::Bits1, image.canvasWidth,
                                             image.canvasHeight, maxPixels);
    }
}

}  // namespace anigif
