#pragma once
// Decoding the frames of a GIF into the frame strip: an 8-bit surface that receives each
// frame's colour indices side by side, so that any palette can later be applied by swapping the
// strip's colour table.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "window/anigif/gif_image.h"
#include "window/anigif/lzw_decoder.h"

namespace anigif {

// The identity palette: entry i is red 0, green 0, blue i.
std::array<raster::Rgb, 256> IdentityPalette();

// Lives from the reading of the blocks until the last frame is decoded.
class FrameStripBuilder {
  public:
    FrameStripBuilder();

    // Takes the frame table, palettes and canvas size over from the scan, decides on the
    // canvas and mask, and makes the strip (holding every frame, or frame 1 only when
    // `allFrames` is false), the canvas and the mask. False when the strip cannot be made.
    bool Prepare(GifImage& image, GifScan&& scan, bool allFrames, int64_t maxPixels);

    // Decodes frames first..last (1-based) into the strip. Data that cannot be decoded leaves
    // the rest of the frame's strip area as it was.
    void DecodeFrames(GifImage& image, std::span<const uint8_t> bytes, int first, int last);

  private:
    std::vector<GifFrameSpan> spans_;
    std::unique_ptr<LzwDecoder> decoder_;
    std::vector<uint8_t> pixels_;
};

// Creates the canvas and, when asked, the mask, of the image's canvas size.
void CreateFrameBuffers(GifImage& image, bool withMask, int64_t maxPixels);

}  // namespace anigif
