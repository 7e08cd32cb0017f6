#pragma once
// Everything of one loaded image that drawing needs: the frame table and palettes, the frame
// strip holding every frame's colour indices side by side, and the composing canvas with its
// transparency mask.
#include <array>
#include <optional>
#include <vector>

#include "platform/raster/blit.h"
#include "platform/raster/surface.h"
#include "window/anigif/gif_frame.h"

namespace anigif {

namespace raster = plat::raster;

struct GifImage {
    std::vector<GifFrameInfo> frames;  // frame k at [k - 1]
    std::vector<Palette> palettes;     // row 0 global, row k the k-th local table
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;

    // 8 bits: frame k at columns frames[k - 1].stripX onward, rows from 0.
    std::optional<raster::Surface> strip;
    // The palette row now in the strip's colour table; -1 none (or another table).
    int marker = -1;

    // Composing (decided while decoding): whether frames are composed on the canvas, and
    // whether the canvas has a mask. The surfaces are absent when they could not be made.
    bool usesCanvas = false;
    std::optional<raster::Surface> canvas;  // 24 bits, black where transparent
    std::optional<raster::Surface> mask;    // 1 bit: 0 opaque, 1 transparent
    // All black; the transparent index turns white only while a mask is made.
    std::array<raster::Rgb, 256> maskPalette{};

    // What a frame with disposal 3 covered before it was drawn.
    struct Backup {
        raster::Rect rect;
        std::optional<raster::Surface> canvas;
        std::optional<raster::Surface> mask;
    };
    Backup backup;

    int FrameCount() const { return static_cast<int>(frames.size()); }
    bool HasFrame(int k) const { return k >= 1 && k <= FrameCount(); }
    const GifFrameInfo& Frame(int k) const { return frames[k - 1]; }
    GifFrameInfo& Frame(int k) { return frames[k - 1]; }
    // The frame's palette row; row 0 when the frame names a row that does not exist.
    const Palette& FramePalette(int k) const {
        size_t row = static_cast<size_t>(Frame(k).palette);
        return palettes[row < palettes.size() ? row : 0];
    }
};

}  // namespace anigif
