#pragma once
// Video frames: one uncompressed 24-bit BMP of 160 x 120 pixels each, with the 40-byte info
// header that a receiver can be told ahead of the frames.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vcapshow {

constexpr int kFrameWidth = 160;
constexpr int kFrameHeight = 120;
constexpr int kFramesPerSecond = 15;
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kFrameRowBytes = kFrameWidth * 3;  // a multiple of 4: no row padding
constexpr size_t kFrameBytes = kFileHeaderBytes + kInfoHeaderBytes + kFrameRowBytes * kFrameHeight;
static_assert(kFrameBytes == 57654);

// A frame of the capture size, black, headers filled in.
std::vector<uint8_t> BlankFrame();
// The info header of every captured frame.
std::vector<uint8_t> FrameInfoHeader();

// Writes one pixel of a frame (x from the left, y from the top); the frame is BlankFrame's size.
inline void PutPixel(std::span<uint8_t> frame, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    size_t at = kFileHeaderBytes + kInfoHeaderBytes +
                static_cast<size_t>(kFrameHeight - 1 - y) * kFrameRowBytes +
                static_cast<size_t>(x) * 3;
    frame[at] = b;
    frame[at + 1] = g;
    frame[at + 2] = r;
}

// Fills a frame from a picture of another size in packed RGB24, top row first, scaled to the
// frame by nearest pixels.
void ScaleIntoFrame(std::span<const uint8_t> rgb, int width, int height, size_t stride,
                    std::span<uint8_t> frame);

}  // namespace vcapshow
