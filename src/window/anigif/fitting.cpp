/*
 * Computes the control's new size and the drawing scale for a sizing mode; an empty canvas leaves
 * the size and a scale of 1.
 */
#include "window/anigif/fitting.h"

#include <algorithm>

#include "window/anigif/drawing.h"

namespace anigif {

Fit FitPicture(int32_t mode, int width, int height, int canvasWidth, int canvasHeight) {
    Fit fit{width, height, 1.0f, 1.0f};
    if (canvasWidth <= 0 || canvasHeight <= 0) return fit;
    double rx = static_cast<double>(width) / canvasWidth;
    double ry = static_cast<double>(height) / canvasHeight;
    switch (mode) {
        // The scale stays 1, so a control smaller than the picture shows only part of it.
        case 0:
            fit.width = std::min(width, canvasWidth);
            fit.height = std::min(height, canvasHeight);
            break;
        case 2:
            fit.sx = static_cast<float>(rx);
            fit.sy = static_cast<float>(ry);
            break;
        case 4:
            fit.width = canvasWidth;
            fit.height = canvasHeight;
            break;
        default: {  // 1 and 3 (and stored values out of range)
            double r = std::min(rx, ry);
            if (mode == 3 && rx > 1.0 && ry > 1.0) r = 1.0;
            fit.sx = fit.sy = static_cast<float>(r);
            // PaintCurrentFrame rounds the same float product for a canvas, so both sizes agree.
            // In mode 1, 400x150 for a 200x100 picture gives scale 1.5 and 300x150.
            fit.width = RoundHalfEven(static_cast<double>(fit.sx) * canvasWidth);
            fit.height = RoundHalfEven(static_cast<double>(fit.sy) * canvasHeight);
            break;
        }
    }
    return fit;
}

}  // namespace anigif
