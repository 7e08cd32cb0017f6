/*
 * Builds the bytes of a black BMP frame and scales RGB pictures into such a frame. BlankFrame puts
 * the file header ahead of the info header from FrameInfoHeader; ScaleIntoFrame overwrites only
 * the pixels, so its target must already carry the headers.
 */
#include "video/vcapshow/frame.h"

#include <algorithm>

#include "platform/raster/little_endian.h"

namespace vcapshow {
namespace {

using plat::Put16;
using plat::Put32;

}  // namespace

std::vector<uint8_t> FrameInfoHeader() {
    std::vector<uint8_t> h;
    h.reserve(kInfoHeaderBytes);
    Put32(h, static_cast<uint32_t>(kInfoHeaderBytes));
    Put32(h, static_cast<uint32_t>(kFrameWidth));
    Put32(h, static_cast<uint32_t>(kFrameHeight));  // bottom-up rows
    Put16(h, 1);                                    // planes
    Put16(h, 24);                                   // bits per pixel
    Put32(h, 0);                                    // no compression
    Put32(h, static_cast<uint32_t>(kFrameRowBytes * kFrameHeight));
    Put32(h, 2835);  // 72 dots per inch
    Put32(h, 2835);
    Put32(h, 0);
    Put32(h, 0);
    return h;
}

std::vector<uint8_t> BlankFrame() {
    std::vector<uint8_t> f;
    f.reserve(kFrameBytes);
    f.push_back('B');
    f.push_back('M');
    Put32(f, static_cast<uint32_t>(kFrameBytes));
    Put32(f, 0);
    // Offset of the first pixel: 14 + 40 = 54.
    Put32(f, static_cast<uint32_t>(kFileHeaderBytes + kInfoHeaderBytes));
    std::vector<uint8_t> info = FrameInfoHeader();
    f.insert(f.end(), info.begin(), info.end());
    f.resize(kFrameBytes, 0);
    return f;
}

void ScaleIntoFrame(std::span<const uint8_t> rgb, int width, int height, size_t stride,
                    std::span<uint8_t> frame) {
    if (width <= 0 || height <= 0 || frame.size() < kFrameBytes) return;
    // The last row may end without its stride padding: a picture 100 wide and 2 high at stride 304
    // needs 304 + 300 = 604 bytes. Anything shorter leaves the frame untouched.
    if (stride < static_cast<size_t>(width) * 3 ||
        rgb.size() < stride * static_cast<size_t>(height - 1) + static_cast<size_t>(width) * 3) {
        return;
    }
    for (int y = 0; y < kFrameHeight; ++y) {
        // From a height of 240, frame row 119 reads source row 238.
        int sy = std::min(height - 1, y * height / kFrameHeight);
        const uint8_t* row = rgb.data() + stride * static_cast<size_t>(sy);
        for (int x = 0; x < kFrameWidth; ++x) {
            int sx = std::min(width - 1, x * width / kFrameWidth);
            const uint8_t* p = row + static_cast<size_t>(sx) * 3;
            PutPixel(frame, x, y, p[0], p[1], p[2]);
        }
    }
}

}  // namespace vcapshow
