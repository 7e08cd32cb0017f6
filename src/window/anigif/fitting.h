#pragma once
// How the control fits the picture to its own size for each sizing mode.
#include <cstdint>

namespace anigif {

struct Fit {
    int width = 0;  // the control's new size in pixels
    int height = 0;
    float sx = 1.0f;  // drawn size over canvas size
    float sy = 1.0f;
};

// Sizing modes: 0 the control never exceeds the picture, 1 proportional fit (larger or
// smaller), 2 stretched both ways, 3 proportional shrink only, 4 the control takes the
// picture's size; any other value fits like 1.
Fit FitPicture(int32_t mode, int width, int height, int canvasWidth, int canvasHeight);

}  // namespace anigif
