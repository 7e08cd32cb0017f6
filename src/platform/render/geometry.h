#pragma once
// Where controls land in their window's pixels. The model stores positions as set, in each
// container's units; drawing and hit-testing both convert through these functions so that a
// control is drawn exactly where it is clicked.
//
// Rounding: every edge is rounded on its own (half up) relative to its container's client
// origin, so two controls that meet in model units meet in pixels, and a picture-sized image
// keeps its picture's size wherever it stands.
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace plat::render {

// A half-open rectangle in pixels: [x0, x1) x [y0, y1).
struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int Width() const { return x1 > x0 ? x1 - x0 : 0; }
    int Height() const { return y1 > y0 ? y1 - y0 : 0; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// A model value in container units to whole pixels: half up, NaN as 0, and clamped far inside
// the range of int so that a wild value cannot overflow the arithmetic that follows.
int ToPixels(double units, double unitsPerPixel);

// A control's rectangle in its window's pixels and the part of it that its containers let show.
struct Placement {
    Rect bounds;
    Rect clip;
};

// Inset of a picture box's client area inside its rectangle (its border).
int ClientInset(const PictureBox& box);

// The rectangle of child inside a container whose client area starts at origin.
Rect ChildRect(const Control& child, int originX, int originY);

// The placement of any control in its window; nullopt-like empty clip when it is not in a form.
Placement Locate(const Control& control);

// The window's client rectangle: its size in pixels, at (0, 0).
Rect FormRect(const Form& form);

// The children of a container in drawing order: light controls first, then windowed ones,
// each group in child order (back to front).
std::vector<Control*> DrawingOrder(const Container& container);

}  // namespace plat::render
