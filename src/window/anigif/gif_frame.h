#pragma once
// What reading a GIF's blocks yields: one record per frame, where each frame's image lies in the
// file, the colour tables and the canvas size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace anigif {

// A colour as 0x00RRGGBB.
using Rgb = uint32_t;

// One colour table: `count` colours (2..256), the entries past it 0.
struct Palette {
    std::array<Rgb, 256> colours{};
    int count = 0;
};

struct GifFrameInfo {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t delay = 0;    // milliseconds; 0 without a graphic control extension
    int32_t palette = 0;  // 0 the global table, k >= 1 the k-th local table of the file
    int32_t stripX = 0;   // the frame's column in the frame strip once decoded
    uint8_t transparentIndex = 0;
    uint8_t transparent = 0;
    uint8_t disposal = 0;  // 0..3
};

// Where a frame's image lies in the file: from its image descriptor's separator to the end of
// its block terminator (cut at the end of the file).
struct GifFrameSpan {
    size_t start = 0;
    size_t length = 0;
    size_t dataStart = 0;  // the minimum code size byte of the image data
    bool interlaced = false;
};

struct GifScan {
    std::vector<GifFrameInfo> frames;  // frame k at [k - 1]
    std::vector<GifFrameSpan> spans;   // same order
    std::vector<Palette> palettes;     // [0] the global table (count 0 when the file has none)
    int32_t canvasWidth = 0;           // largest left + width over the frames
    int32_t canvasHeight = 0;          // largest top + height
    std::optional<int32_t> loopCount;  // from a "NETSCAPE2.0" application extension
};

// Frames counted at most; later images are ignored.
constexpr int kMaxFrames = 32764;

}  // namespace anigif
