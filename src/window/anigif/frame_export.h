#pragma once
// The frame now shown, written out as a one-frame GIF89a file from the strip's indices.
#include <cstdint>
#include <vector>

#include "window/anigif/gif_image.h"

namespace anigif {

// A GIF of frame k alone, at its own size with its own palette (as a 256-entry global table)
// and, when the frame is transparent, its transparent index. Empty when k is not a frame.
std::vector<uint8_t> EncodeFrameGif(const GifImage& image, int k);

}  // namespace anigif
