#pragma once
// Writes GIF89a files of one or many frames: each frame with its position, delay, disposal
// method, transparent index and the global or a local colour table, and an optional loop count.
#include <cstdint>
#include <optional>
#include <vector>

#include "window/anigif/gif_frame.h"

namespace anigif {

struct GifEncodeFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;   // width * height colour indices, rows top to bottom
    std::vector<Rgb> localPalette;  // empty: the frame uses the global table
    int delayCentiseconds = 0;      // 0..65535
    int disposal = 0;               // 0..7 as the file stores it
    std::optional<uint8_t> transparentIndex;
};

struct GifEncodeImage {
    int screenWidth = 0;  // logical screen; 0 takes the frames' extent
    int screenHeight = 0;
    std::vector<Rgb> globalPalette;  // empty: no global table (every frame needs its own)
    uint8_t backgroundIndex = 0;
    std::optional<uint16_t> loopCount;  // a "NETSCAPE2.0" extension; 0 repeats forever
    std::vector<GifEncodeFrame> frames;
};

// The GIF file. Throws std::invalid_argument when the description cannot be written: a size or
// position outside 0..65535, an index count that does not match the size, an index outside the
// frame's table, a table of more than 256 colours, or a frame with no table to use.
std::vector<uint8_t> EncodeGif(const GifEncodeImage& image);

}  // namespace anigif
