#pragma once
// Walks a GIF's blocks once, without decompressing, and lists its frames.
#include <cstdint>
#include <span>

#include "window/anigif/gif_frame.h"

namespace anigif {

// Fills `scan` and returns the number of frames N; 0 means the bytes cannot be used (a wrong
// signature, an image with no colour table to use, or no image at all). Running out of bytes
// ends the reading with the frames counted so far. At most maxFrames frames are counted.
int ScanGifBlocks(std::span<const uint8_t> bytes, GifScan& scan, int maxFrames = kMaxFrames);

// Whether the first six bytes read "GIF89a" or "GIF87a" in any letter case.
bool HasGifSignature(std::span<const uint8_t> bytes);

}  // namespace anigif
