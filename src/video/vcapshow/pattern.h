#pragma once
// The test pattern that stands in for a camera: colour bars, a bar that sweeps across them, the
// frame counter and a label, tinted. Each call draws the numbered frame afresh, so the picture
// moves from frame to frame.
#include <cstdint>
#include <span>
#include <string>

namespace vcapshow {

struct PatternLook {
    // Multiplies every colour, 0xRRGGBB; white leaves the bars as they are.
    uint32_t tint = 0xFFFFFF;
    // Drawn at the bottom left in capitals (letters, digits, '-', '_' and '.'; others as blanks).
    std::string label;
};

// Draws frame number `n` into a frame of the capture size (BlankFrame()).
void DrawPattern(uint32_t n, const PatternLook& look, std::span<uint8_t> frame);

}  // namespace vcapshow
