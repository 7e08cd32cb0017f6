/*
 * Turns the first image of a GIF into a standalone 32-bit picture without the strip or canvas. The
 * block scan supplies the frame's place, palette and data range, the LZW decoder fills a buffer of
 * indices, and the loop then maps each index to a colour at its screen position. The picture
 * starts fully transparent, so whatever the loop skips stays that way.
 */
#include "window/anigif/first_frame.h"

#include <memory>
#include <vector>

#include "window/anigif/gif_scan.h"
#include "window/anigif/lzw_decoder.h"

namespace anigif {

std::optional<plat::Bitmap> DecodeGifFirstFrame(std::span<const uint8_t> bytes, int64_t maxPixels) {
    GifScan scan;
    if (ScanGifBlocks(bytes, scan, 1) < 1) return std::nullopt;
    const GifFrameInfo& f = scan.frames[0];
    const GifFrameSpan& span = scan.spans[0];
    int width = bytes[6] | (bytes[7] << 8);
    int height = bytes[8] | (bytes[9] << 8);
    if (width == 0 || height == 0) {
        width = scan.canvasWidth;
        height = scan.canvasHeight;
    }
    if (width <= 0 || height <= 0 || int64_t{width} * height > maxPixels) return std::nullopt;
    // The frame may be larger than the screen, so its index buffer needs a limit of its own.
    if (int64_t{f.width} * f.height > maxPixels) return std::nullopt;

    std::vector<uint8_t> indices(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    auto decoder = std::make_unique<LzwDecoder>();
    LzwDecoder::Result r =
        decoder->Decode(bytes, span.dataStart, span.start + span.length, indices);

    const Palette& palette = scan.palettes[static_cast<size_t>(f.palette)];
    plat::Bitmap picture(width, height, 0x00000000u);
    size_t done = r.pixels;
    for (int row = 0; row < f.height && done > 0; ++row) {
        size_t n = std::min<size_t>(done, static_cast<size_t>(f.width));
        done -= n;
        int y = f.top + (span.interlaced ? InterlacedRow(row, f.height) : row);
        // Interlaced rows do not come in ascending order, so a row below the picture can be
        // followed by visible ones; stopping here would lose them.
        if (y >= height) continue;
        const uint8_t* src = indices.data() + static_cast<size_t>(row) * f.width;
        for (size_t i = 0; i < n; ++i) {
            int x = f.left + static_cast<int>(i);
            if (x >= width) break;
            uint8_t index = src[i];
            if (f.transparent && index == f.transparentIndex) continue;
            picture.At(x, y) = 0xFF000000u | palette.colours[index];
        }
    }
    return picture;
}

}  // namespace anigif
