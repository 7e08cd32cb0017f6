#pragma once
// Colours: the model's 0x00BBGGRR values, including the system colours (0x800000nn), turned
// into the frame's 0xAARRGGBB pixels.
#include <cstdint>

#include "platform/ui/controls.h"

namespace plat::render {

// The opaque pixel of a colour. A system colour takes the classic desktop scheme's value; an
// unknown system colour index is black.
uint32_t ToArgb(OleColor color);

// Blends src over dst with alpha 0-255; the result is opaque.
inline uint32_t Blend(uint32_t dst, uint32_t src, unsigned alpha) {
    unsigned inv = 255 - alpha;
    unsigned r = (((src >> 16) & 255) * alpha + ((dst >> 16) & 255) * inv + 127) / 255;
    unsigned g = (((src >> 8) & 255) * alpha + ((dst >> 8) & 255) * inv + 127) / 255;
    unsigned b = ((src & 255) * alpha + (dst & 255) * inv + 127) / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace plat::render
