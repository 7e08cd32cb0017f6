/*
 * Draws shapes, text and small pictures into a bitmap, and turns or resizes finished bitmaps. Area
 * shapes describe themselves as an inside test, which Shape samples to find how much of each pixel
 * is covered; text arrives as an alpha mask instead. Both end in Put, which clips to the bitmap
 * and blends, so later calls cover earlier ones and the order of drawing matters. The turning and
 * scaling functions at the end bypass Put, leave their source unchanged and return a new bitmap.
 */
#include "art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// The shift picks the byte of the packed colour: 16 for red, 8 for green and 0 for blue.
int Channel(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 255);
}

plat::Font FontOf(float points, bool bold) {
    plat::Font f;
    f.size = points;
    f.bold = bold;
    return f;
}

}  // namespace

// A t of 0 gives a and 1 gives b, with values outside that range clamped. Only the colour channels
// are mixed; the alpha of both inputs is dropped. Darkening a channel of 140 by 0.4 gives 140 *
// 0.6 = 84.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int s) {
        return static_cast<int>(std::lround(Channel(a, s) * (1 - t) + Channel(b, s) * t));
    };
    return Argb(ch(16), ch(8), ch(0));
}
uint32_t Lighter(uint32_t c, double t) {
    return Mix(c, 0xFFFFFFFFu, t);
}
uint32_t Darker(uint32_t c, double t) {
    return Mix(c, 0xFF000000u, t);
}

void Painter::Put(int x, int y, uint32_t c, double coverage) {
    // Callers such as Mask and Draw may run over the edges, since pixels outside the bitmap are
    // dropped here.
    if (x < 0 || y < 0 || x >= b_->width || y >= b_->height || coverage <= 0) return;
    uint32_t& d = b_->At(x, y);
    if ((d >> 24) == 0) {
        // A transparent pixel has no colour to blend with: it is covered or not.
        if (coverage >= 0.5) d = c;
        return;
    }
    d = coverage >= 1 ? c : Mix(d, c, coverage);
}

// The box from x0, y0 to x1, y1 must enclose the whole shape, because pixels outside it are not
// tested. It is widened to whole pixels and cut to the bitmap before the loops.
void Painter::Shape(double x0, double y0, double x1, double y1, uint32_t c,
                    const std::function<bool(double, double)>& inside) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(b_->width, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(b_->height, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            // Sixteen points are tested per pixel, at 0.125, 0.375, 0.625 and 0.875 in each
            // direction. A shape holding 8 of them gives a coverage of 0.5.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
            Put(x, y, c, hits / 16.0);
        }
    }
}

void Painter::Fill(uint32_t c) {
    std::fill(b_->pixels.begin(), b_->pixels.end(), c);
}

void Painter::Rect(double x, double y, double w, double h, uint32_t c) {
    // The right and bottom edges are excluded, so rectangles that touch share no sample point.
    // VGradient and Frame place their pieces edge to edge and rely on this.
    Shape(x, y, x + w, y + h, c,
          [&](double px, double py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

void Painter::RoundRect(double x, double y, double w, double h, double r, uint32_t c) {
    // A radius above half the shorter side would put the lower limit of the clamps below above
    // their upper limit, which std::clamp does not allow.
    r = std::min({r, w / 2, h / 2});
    Shape(x, y, x + w, y + h, c, [&](double px, double py) {
        if (px < x || px >= x + w || py < y || py >= y + h) return false;
        // This is the nearest point of the inner rectangle that lies r inside the edges. Away from
        // the corners the distance to it is at most r, so only the corners are cut round.
        double cx = std::clamp(px, x + r, x + w - r);
        double cy = std::clamp(py, y + r, y + h - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    });
}

void Painter::Ellipse(double cx, double cy, double rx, double ry, uint32_t c) {
    Shape(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double px, double py) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1;
    });
}

void Painter::Ring(double cx, double cy, double rx, double ry, double width, uint32_t c) {
    // The inner radii stay at 0.1 or more because the test divides by them. A width as large as
    // the radius thus gives an almost filled ellipse.
    double ix = std::max(0.1, rx - width), iy = std::max(0.1, ry - width);
    Shape(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double px, double py) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        double ex = (px - cx) / ix, ey = (py - cy) / iy;
        return dx * dx + dy * dy <= 1 && ex * ex + ey * ey > 1;
    });
}

void Painter::Line(double x0, double y0, double x1, double y1, double width, uint32_t c) {
    double half = width / 2;
    double dx = x1 - x0, dy = y1 - y0;
    double len2 = dx * dx + dy * dy;
    Shape(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
          std::max(y0, y1) + half, c, [&](double px, double py) {
              // t is the place on the segment nearest to the sample, 0 at the start and 1 at the
              // end. Clamping it gives the line round ends, and a segment of zero length becomes a
              // dot.
              double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
              t = std::clamp(t, 0.0, 1.0);
              double qx = x0 + t * dx - px, qy = y0 + t * dy - py;
              return qx * qx + qy * qy <= half * half;
          });
}

void Painter::Polygon(const std::vector<Pt>& pts, uint32_t c) {
    if (pts.size() < 3) return;
    double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Pt& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Shape(x0, y0, x1, y1, c, [&](double px, double py) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            // A point is inside when a ray to its right crosses the outline an odd number of
            // times. Comparing both ends with the same strict test counts a shared corner once and
            // skips level edges, so the division below never meets a zero height.
            if ((pts[i].y > py) != (pts[j].y > py) &&
                px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
                in = !in;
            }
        }
        return in;
    });
}

void Painter::Frame(double x, double y, double w, double h, double width, uint32_t c) {
    Rect(x, y, w, width, c);
    Rect(x, y + h - width, w, width, c);
    // The side bars start below the top bar and end above the bottom one. Corners drawn twice
    // would come out too strong where an edge covers only part of a pixel.
    Rect(x, y + width, width, h - 2 * width, c);
    Rect(x + w - width, y + width, width, h - 2 * width, c);
}

void Painter::VGradient(double x, double y, double w, double h, uint32_t top, uint32_t bottom) {
    for (int row = 0; row < static_cast<int>(std::ceil(h)); ++row) {
        // The first row takes the top colour and the last the bottom one: a height of 5 gives 0,
        // 0.25, 0.5, 0.75 and 1. A height of 1 would divide by zero and takes the top colour.
        double t = h > 1 ? row / (h - 1) : 0;
        Rect(x, y + row, w, 1, Mix(top, bottom, t));
    }
}

// The layers go from back to front, each inset by one more pixel: rim, light edge, face, and a
// paler upper half as a shine.
void Painter::Plate(double x, double y, double w, double h, double r, uint32_t face, uint32_t rim) {
    RoundRect(x, y, w, h, r, rim);
    RoundRect(x + 1, y + 1, w - 2, h - 2, r - 1, Lighter(face, 0.35));
    RoundRect(x + 2, y + 2, w - 4, h - 4, r - 1, face);
    RoundRect(x + 3, y + 3, w - 6, (h - 6) / 2, r - 2, Lighter(face, 0.15));
}

int Painter::TextWidth(const std::string& utf8, float points, bool bold) {
    return text_->Width(FontOf(points, bold), utf8);
}

float Painter::FitPoints(const std::string& utf8, double width, float maxPoints, bool bold) {
    float p = maxPoints;
    // The size shrinks by half points until the text fits, but stops at 5. The result can
    // therefore still be too wide, and a maximum of 5 or less is returned unchanged.
    while (p > 5 && TextWidth(utf8, p, bold) > width)
        p -= 0.5f;
    return p;
}

void Painter::Mask(const plat::render::Mask& m, int x, int y, uint32_t c) {
    for (int my = 0; my < m.height; ++my)
        for (int mx = 0; mx < m.width; ++mx) {
            // The mask is stored row by row. The cast comes before the multiplication so that the
            // index is computed in size_t.
            uint8_t a = m.alpha[static_cast<size_t>(my) * m.width + mx];
            if (a) Put(x + mx, y + my, c, a / 255.0);
        }
}

void Painter::TextAt(const std::string& utf8, double x, double y, float points, uint32_t c,
                     bool bold) {
    const plat::render::Mask& m = text_->Run(FontOf(points, bold), utf8);
    Mask(m, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), c);
}

void Painter::Text(const std::string& utf8, double cx, double cy, float points, uint32_t c,
                   bool bold) {
    const plat::render::Mask& m = text_->Run(FontOf(points, bold), utf8);
    // Here the point is the middle of the text, while TextAt takes its top left corner. The mask
    // lands on whole pixels: 15 wide around 60 starts at 52.5, rounded to 53.
    Mask(m, static_cast<int>(std::lround(cx - m.width / 2.0)),
         static_cast<int>(std::lround(cy - m.height / 2.0)), c);
}

void Painter::OutlinedText(const std::string& utf8, double cx, double cy, float points, uint32_t c,
                           uint32_t outline, int width, bool bold) {
    // The outline is the text stamped at every offset in a square around its place, 8 copies for a
    // width of 1 and 24 for 2. The text itself must come last to lie on top.
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx)
            if (dx || dy) Text(utf8, cx + dx, cy + dy, points, outline, bold);
    Text(utf8, cx, cy, points, c, bold);
}

void Painter::Draw(const Bitmap& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) {
            uint32_t p = src.At(sx, sy);
            // Fully transparent source pixels are skipped and the others replace what is there,
            // alpha included, without blending.
            if (p >> 24) Put(x + sx, y + sy, p, 1);
        }
}

Bitmap TurnClockwise(const Bitmap& b) {
    // Width and height change places. The top left pixel goes to the top right: in a picture 3
    // wide and 2 high, (0, 0) moves to (1, 0).
    Bitmap out(b.height, b.width);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            out.At(b.height - 1 - y, x) = b.At(x, y);
    return out;
}

Bitmap TurnAnticlockwise(const Bitmap& b) {
    // This is the exact reverse of TurnClockwise: the top left pixel goes to the bottom left.
    Bitmap out(b.height, b.width);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            out.At(y, b.width - 1 - x) = b.At(x, y);
    return out;
}

Bitmap TurnHalf(const Bitmap& b) {
    Bitmap out(b.width, b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            out.At(b.width - 1 - x, b.height - 1 - y) = b.At(x, y);
    return out;
}

Bitmap Rotate(const Bitmap& b, double degrees, int width, int height) {
    Bitmap out(width, height, kClear);
    double a = degrees * 3.14159265358979 / 180;
    double ca = std::cos(a), sa = std::sin(a);
    double scx = b.width / 2.0, scy = b.height / 2.0, dcx = width / 2.0, dcy = height / 2.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double dx = x + 0.5 - dcx, dy = y + 0.5 - dcy;
            // The loop runs over the output and turns each pixel centre back to its source, so no
            // holes appear between pixels. Positive degrees turn clockwise on the screen, with
            // both centres aligned. Places whose source lies outside the picture stay clear.
            int sx = static_cast<int>(std::floor(ca * dx + sa * dy + scx));
            int sy = static_cast<int>(std::floor(-sa * dx + ca * dy + scy));
            if (sx >= 0 && sy >= 0 && sx < b.width && sy < b.height) out.At(x, y) = b.At(sx, sy);
        }
    return out;
}

Bitmap Scale(const Bitmap& b, int width, int height) {
    Bitmap out(width, height, kClear);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each output pixel stands for a block of source pixels: shrinking 10 to 4, column 1
            // covers source columns 2 to 4. When enlarging, the block could be empty, so it is
            // kept at one pixel or more.
            int sx0 = x * b.width / width, sx1 = std::max(sx0 + 1, (x + 1) * b.width / width);
            int sy0 = y * b.height / height, sy1 = std::max(sy0 + 1, (y + 1) * b.height / height);
            double r = 0, g = 0, bl = 0;
            int n = 0, opaque = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    uint32_t p = b.At(sx, sy);
                    ++n;
                    if (!(p >> 24)) continue;
                    ++opaque;
                    r += Channel(p, 16);
                    g += Channel(p, 8);
                    bl += Channel(p, 0);
                }
            // A pixel is drawn when at least half of its block is not transparent, so 2 of 4 is
            // enough and 1 of 4 leaves it clear. The colour is averaged over those pixels only,
            // which keeps the hidden colour of transparent ones out of the edges.
            if (opaque * 2 >= n && opaque > 0) {
                out.At(x, y) = Argb(static_cast<int>(r / opaque), static_cast<int>(g / opaque),
                                    static_cast<int>(bl / opaque));
            }
        }
    return out;
}

}  // namespace assetgen
