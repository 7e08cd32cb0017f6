/*
 * Paints a closed and an opened chest as palette-index pictures and encodes each as a one-frame
 * GIF. Each picture function makes a canvas, lays shapes on it from back to front, and hands the
 * finished pixels to the encoder. A later shape overwrites an earlier one, so the order of the
 * drawing calls decides what is seen. Positions are fractions of the canvas, which lets one
 * drawing serve different sizes.
 */
#include "chest_art.h"

#include <algorithm>
#include <cmath>

#include "window/anigif/gif_encoder.h"

namespace practice_plugin {
namespace {

// The colours of the pictures; entry 0 is transparent.
enum Colour : uint8_t {
    kClear,
    kOutline,
    kWood,
    kWoodLight,
    kBand,
    kBandLight,
    kLock,
    kGold,
    kGlow,
    kInside,
};
// Indexed by Colour, so both lists must keep the same order: kGold is 7, and entry 7 here is
// 0xFFD700.
const std::vector<anigif::Rgb> kPalette = {
    0xFF00FF, 0x3C1E0A, 0x96552A, 0xB97332, 0xE6B428,
    0xFFE164, 0x5A3C0A, 0xFFD700, 0xFFFADC, 0x46230F,
};

// A picture of palette entries, with shapes given in fractions of its size.
class Canvas {
  public:
    // Sizes below 8 are raised to 8, so the GIF can be larger than asked. The pixel count uses the
    // raised sizes, which works because w_ and h_ are declared before px_.
    Canvas(int w, int h) : w_(std::max(w, 8)), h_(std::max(h, 8)), px_(w_ * h_, kClear) {}

    // The right and bottom edges are exclusive: at width 64, 0.16 to 0.26 rounds to 10 and 17 and
    // fills columns 10 to 16.
    void Rect(double x0, double y0, double x1, double y1, uint8_t c) {
        for (int y = Y(y0); y < Y(y1); ++y)
            for (int x = X(x0); x < X(x1); ++x)
                Put(x, y, c);
    }
    // A rectangle with a one-pixel outline.
    void Box(double x0, double y0, double x1, double y1, uint8_t face) {
        Rect(x0, y0, x1, y1, kOutline);
        // A box two pixels thick or less has no room for a face and stays all outline.
        for (int y = Y(y0) + 1; y < Y(y1) - 1; ++y)
            for (int x = X(x0) + 1; x < X(x1) - 1; ++x)
                Put(x, y, face);
    }
    void Ellipse(double cx, double cy, double rx, double ry, uint8_t c) {
        const double px = cx * w_, py = cy * h_, ax = rx * w_, ay = ry * h_;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Tests the pixel's centre, hence the 0.5, against radii in pixels.
                const double dx = (x + 0.5 - px) / ax, dy = (y + 0.5 - py) / ay;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, c);
            }
    }
    // The upper half of an ellipse: a rounded lid.
    void Dome(double x0, double x1, double top, double bottom, uint8_t c) {
        const double cx = (x0 + x1) / 2 * w_, ax = (x1 - x0) / 2 * w_;
        const double ay = (bottom - top) * h_, base = bottom * h_;
        // Stopping at the bottom edge, which is the ellipse's centre line, leaves out the lower
        // half.
        for (int y = Y(top); y < Y(bottom); ++y)
            for (int x = X(x0); x < X(x1); ++x) {
                const double dx = (x + 0.5 - cx) / ax, dy = (base - (y + 0.5)) / ay;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, c);
            }
    }
    // A four-pointed sparkle.
    void Sparkle(double cx, double cy, double r) {
        // Both arms take their length from the width, so they stay equal on a canvas that isn't
        // square: 0.06 of 72 gives 4 pixels each way.
        const int x = X(cx), y = Y(cy), n = std::max(1, static_cast<int>(r * w_));
        for (int i = -n; i <= n; ++i) {
            Put(x + i, y, kGlow);
            Put(x, y + i, kGlow);
        }
    }

    std::vector<uint8_t> Gif() const {
        anigif::GifEncodeFrame f;
        f.width = w_;
        f.height = h_;
        f.indices = px_;
        f.disposal = 2;
        // Pixels no shape has touched still hold kClear and show what lies behind the picture.
        f.transparentIndex = kClear;
        anigif::GifEncodeImage image;
        image.screenWidth = w_;
        image.screenHeight = h_;
        image.globalPalette = kPalette;
        image.frames.push_back(std::move(f));
        return anigif::EncodeGif(image);
    }

  private:
    int X(double f) const { return static_cast<int>(std::lround(f * w_)); }
    int Y(double f) const { return static_cast<int>(std::lround(f * h_)); }
    void Put(int x, int y, uint8_t c) {
        // Shapes write pixels only through here, so parts reaching past the edge are dropped.
        if (x >= 0 && x < w_ && y >= 0 && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
    }

    int w_, h_;
    std::vector<uint8_t> px_;
};

// The box of a chest, from its top edge down.
void ChestBody(Canvas& c, double top) {
    c.Box(0.04, top, 0.96, 0.98, kWood);
    c.Rect(0.08, top + 0.06, 0.92, top + 0.12, kWoodLight);
    c.Box(0.16, top, 0.26, 0.98, kBand);
    c.Box(0.74, top, 0.84, 0.98, kBand);
}

}  // namespace

std::vector<uint8_t> ClosedChestGif(int width, int height) {
    Canvas c(width, height);
    c.Dome(0.04, 0.96, 0.08, 0.48, kOutline);
    // The smaller wooden dome leaves a rim of the outline dome showing.
    c.Dome(0.07, 0.93, 0.11, 0.48, kWood);
    c.Rect(0.10, 0.30, 0.90, 0.36, kWoodLight);
    c.Rect(0.16, 0.10, 0.26, 0.48, kBand);
    c.Rect(0.74, 0.10, 0.84, 0.48, kBand);
    ChestBody(c, 0.46);
    // Drawn after the body to cover the seam with the lid; the lock plate then goes over this
    // band.
    c.Box(0.04, 0.44, 0.96, 0.52, kBand);
    c.Rect(0.06, 0.45, 0.94, 0.47, kBandLight);
    c.Box(0.40, 0.40, 0.60, 0.66, kBand);
    c.Rect(0.47, 0.50, 0.53, 0.60, kLock);
    return c.Gif();
}

std::vector<uint8_t> OpenedChestGif(int width, int height) {
    Canvas c(width, height);
    // The lid stands open behind the box, its inside dark.
    c.Box(0.08, 0.02, 0.92, 0.36, kWood);
    c.Rect(0.14, 0.08, 0.86, 0.32, kInside);
    c.Rect(0.18, 0.02, 0.28, 0.36, kBand);
    c.Rect(0.72, 0.02, 0.82, 0.36, kBand);
    // Gold heaped above the rim.
    c.Ellipse(0.50, 0.50, 0.40, 0.16, kGold);
    const double coins[][2] = {{0.30, 0.44}, {0.46, 0.38}, {0.62, 0.42},
                               {0.74, 0.48}, {0.38, 0.50}, {0.56, 0.50}};
    for (const auto& at : coins) {
        // A darker disc under a smaller, slightly raised light one gives each coin a rim, thicker
        // below.
        c.Ellipse(at[0], at[1], 0.09, 0.06, kBand);
        c.Ellipse(at[0], at[1] - 0.01, 0.07, 0.04, kBandLight);
    }
    // Covers the gold below 0.52, so the heap seems to lie inside the box.
    ChestBody(c, 0.52);
    c.Box(0.04, 0.52, 0.96, 0.60, kBand);
    c.Sparkle(0.22, 0.30, 0.06);
    c.Sparkle(0.80, 0.26, 0.05);
    c.Sparkle(0.52, 0.22, 0.04);
    return c.Gif();
}

}  // namespace practice_plugin
