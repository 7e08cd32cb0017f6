#pragma once
// A small painter for the generated artwork: shapes with smooth edges, text in the program's
// typeface, and the turns and scalings that the tile sides and the small layout need.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/text_painter.h"
#include "platform/ui/picture.h"

namespace assetgen {

using plat::Bitmap;

constexpr uint32_t kClear = 0x00000000u;  // a transparent pixel

constexpr uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r & 255) << 16) |
           (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}
// The colour part of the way from a to b (t in 0..1).
uint32_t Mix(uint32_t a, uint32_t b, double t);
uint32_t Lighter(uint32_t c, double t);
uint32_t Darker(uint32_t c, double t);

struct Pt {
    double x, y;
};

class Painter {
  public:
    Painter(Bitmap& target, plat::render::TextPainter& text) : b_(&target), text_(&text) {}
    Bitmap& Target() { return *b_; }
    int W() const { return b_->width; }
    int H() const { return b_->height; }

    void Fill(uint32_t c);
    void Rect(double x, double y, double w, double h, uint32_t c);
    void RoundRect(double x, double y, double w, double h, double r, uint32_t c);
    void Ellipse(double cx, double cy, double rx, double ry, uint32_t c);
    void Ring(double cx, double cy, double rx, double ry, double width, uint32_t c);
    void Line(double x0, double y0, double x1, double y1, double width, uint32_t c);
    void Polygon(const std::vector<Pt>& points, uint32_t c);
    // An outline of the given width along the inside of the rectangle.
    void Frame(double x, double y, double w, double h, double width, uint32_t c);
    void VGradient(double x, double y, double w, double h, uint32_t top, uint32_t bottom);
    // A plate: a rounded rectangle with a light top and a dark rim.
    void Plate(double x, double y, double w, double h, double r, uint32_t face, uint32_t rim);

    // Text centred on (cx, cy).
    void Text(const std::string& utf8, double cx, double cy, float points, uint32_t c,
              bool bold = false);
    // Text with an outline around it.
    void OutlinedText(const std::string& utf8, double cx, double cy, float points, uint32_t c,
                      uint32_t outline, int width, bool bold = true);
    // The largest size up to maxPoints at which the text fits the width.
    float FitPoints(const std::string& utf8, double width, float maxPoints, bool bold = false);
    // Left-aligned text with its top-left corner at (x, y).
    void TextAt(const std::string& utf8, double x, double y, float points, uint32_t c,
                bool bold = false);
    int TextWidth(const std::string& utf8, float points, bool bold = false);

    // Another picture at (x, y); its transparent pixels leave the target as it is.
    void Draw(const Bitmap& src, int x, int y);

  private:
    // Covers the pixels inside the box where `inside` holds, with 4 x 4 samples per pixel.
    void Shape(double x0, double y0, double x1, double y1, uint32_t c,
               const std::function<bool(double, double)>& inside);
    void Put(int x, int y, uint32_t c, double coverage);
    void Mask(const plat::render::Mask& m, int x, int y, uint32_t c);

    Bitmap* b_;
    plat::render::TextPainter* text_;
};

Bitmap TurnClockwise(const Bitmap& b);
Bitmap TurnAnticlockwise(const Bitmap& b);
Bitmap TurnHalf(const Bitmap& b);
// Rotated by an angle in degrees about its centre, onto a canvas of the given size.
Bitmap Rotate(const Bitmap& b, double degrees, int width, int height);
// Scaled to a size, each target pixel the average of the source pixels it covers.
Bitmap Scale(const Bitmap& b, int width, int height);

}  // namespace assetgen
