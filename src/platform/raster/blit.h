#pragma once
// Block transfers between surfaces: plain and stretched, with the raster operations copy,
// AND and OR, and rectangle fills.
//
// Pixels are converted on the way: between indexed surfaces of the same depth and the same
// colour table the indices themselves move; otherwise a source pixel becomes its colour, and an
// indexed destination takes the nearest entry of its own table. The raster operation then
// combines that value with the destination's value (indices for indexed destinations, colours
// for 24-bit ones). Rectangles are clipped to both surfaces; a source may be its destination.
#include "platform/raster/surface.h"

namespace plat::raster {

enum class Rop {
    Copy,  // source
    And,   // source AND destination
    Or,    // source OR destination
};

// How a shrinking stretched transfer picks its pixels: one source pixel per destination pixel,
// or the average of the covered source pixels (24-bit destinations only).
enum class StretchMode { ColorOnColor, Halftone };

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Copies the source rectangle at (sx, sy) of the destination rectangle's size.
void BitBlt(Surface& dst, const Rect& to, const Surface& src, int sx, int sy, Rop rop);

// Scales the source rectangle (sx, sy, sw, sh) onto the destination rectangle. A negative
// source width or height mirrors: the rectangle then runs from sx (or sy) towards smaller
// coordinates, so (x + w - 1, -w) is the same columns read right to left. A destination of no
// area, or a source of no area, draws nothing.
void StretchBlt(Surface& dst, const Rect& to, const Surface& src, int sx, int sy, int sw, int sh,
                Rop rop, StretchMode mode);

// Fills a rectangle with a colour (the nearest table entry on indexed surfaces).
void FillRect(Surface& dst, const Rect& rect, Rgb colour);

}  // namespace plat::raster
