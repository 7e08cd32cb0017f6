/*
 * Paints a synthetic camera picture: tinted colour bars at the top, and a dark band below them
 * with the frame number and a label. DrawPattern works back to front, so the order of its calls
 * decides what covers what, and everything it draws goes through Fill, which clips to the frame.
 * No state is kept between calls, so the same number and look paint the same picture.
 */
#include "video/vcapshow/pattern.h"

#include <array>
#include <cctype>

#include "video/vcapshow/frame.h"

namespace vcapshow {
namespace {

// 3 x 5 glyphs, one row a byte, the left column in bit 2.
struct Glyph {
    char c;
    // A row of 6 is binary 110: left and middle columns set, right one clear.
    std::array<uint8_t, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}}, {'Q', {7, 5, 5, 7, 1}}, {'R', {7, 5, 6, 5, 5}},
    {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}},
};

// Lower case finds the capital's glyph. The cast to unsigned char is needed because toupper is
// undefined for negative values, which a plain char may hold.
const Glyph* Find(char c) {
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == up) return &g;
    return nullptr;
}

struct Colour {
    uint8_t r, g, b;
};

// Scales each channel by its tint byte over 255: 255 keeps the value, 0 blacks it out, and 0x40
// turns 255 into 64.
Colour Tinted(Colour c, uint32_t tint) {
    auto mul = [](uint8_t v, uint32_t t) { return static_cast<uint8_t>(v * (t & 0xFF) / 255); };
    return {mul(c.r, tint >> 16), mul(c.g, tint >> 8), mul(c.b, tint)};
}

// Clips pixel by pixel, so a rectangle may start or end outside the frame; the sweeping bar relies
// on this.
void Fill(std::span<uint8_t> frame, int x0, int y0, int w, int h, Colour c) {
    for (int y = y0; y < y0 + h; ++y) {
        if (y < 0 || y >= kFrameHeight) continue;
        for (int x = x0; x < x0 + w; ++x) {
            if (x >= 0 && x < kFrameWidth) PutPixel(frame, x, y, c.r, c.g, c.b);
        }
    }
}

// Writes text at (x, y), each glyph pixel a square of `scale` pixels, one column between glyphs.
void Text(std::span<uint8_t> frame, const std::string& text, int x, int y, int scale, Colour c) {
    for (char ch : text) {
        // Text that reaches the right edge is cut before the first glyph that would not fit whole.
        if (x + 3 * scale > kFrameWidth) break;
        if (const Glyph* g = Find(ch)) {
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (g->rows[row] & (4 >> col)) {
                        Fill(frame, x + col * scale, y + row * scale, scale, scale, c);
                    }
                }
            }
        }
        // Also advances for a character without a glyph, which leaves its blank.
        x += 4 * scale;
    }
}

}  // namespace

void DrawPattern(uint32_t n, const PatternLook& look, std::span<uint8_t> frame) {
    if (frame.size() < kFrameBytes) return;
    constexpr Colour kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                {255, 0, 255},   {255, 0, 0},   {0, 0, 255}};
    constexpr int kBarCount = static_cast<int>(std::size(kBars));
    constexpr int kBarsHeight = 84;
    for (int i = 0; i < kBarCount; ++i) {
        // Taking both edges from the same formula leaves no gap between bars when the width does
        // not divide by 7, and ends the last bar exactly at the right edge.
        int x0 = i * kFrameWidth / kBarCount;
        int x1 = (i + 1) * kFrameWidth / kBarCount;
        Fill(frame, x0, 0, x1 - x0, kBarsHeight, Tinted(kBars[i], look.tint));
    }
    Fill(frame, 0, kBarsHeight, kFrameWidth, kFrameHeight - kBarsHeight, {16, 16, 16});
    // The sweeping bar crosses the picture in two seconds.
    constexpr int kBarWidth = 8;
    int sweep = static_cast<int>(n % (2 * kFramesPerSecond));
    // Step 0 gives x = -8, wholly off the left edge, so the bar slides in rather than popping up.
    int x = sweep * (kFrameWidth + kBarWidth) / (2 * kFramesPerSecond) - kBarWidth;
    Fill(frame, x, 0, kBarWidth, kBarsHeight, {0, 0, 0});
    // The 4-pixel white core keeps 2 black pixels on each side, so it shows even over the white
    // bar.
    Fill(frame, x + 2, 0, kBarWidth - 4, kBarsHeight, {255, 255, 255});
    Text(frame, std::to_string(n), 4, kBarsHeight + 4, 2, {255, 255, 255});
    // The OR keeps each tint channel at 0x40 or more: a black tint still draws the label at 64
    // against the background's 16.
    Text(frame, look.label, 4, kBarsHeight + 20, 2, Tinted({255, 255, 255}, look.tint | 0x404040));
}

}  // namespace vcapshow
