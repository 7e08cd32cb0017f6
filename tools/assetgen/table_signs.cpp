// Signs on the table: dice and their rolling frames, claim words, speech bubbles and the compass.
#include <array>
#include <cmath>
#include <string>

#include "catalogue.h"

namespace assetgen {
namespace {

constexpr uint32_t kPipRed = Argb(200, 20, 30);
constexpr uint32_t kPipBlack = Argb(30, 30, 30);

// Pip places of a die face in a unit square.
std::vector<Pt> Pips(int value) {
    switch (value) {
        case 1:
            return {{0.5, 0.5}};
        case 2:
            return {{0.28, 0.28}, {0.72, 0.72}};
        case 3:
            return {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}};
        case 4:
            return {{0.28, 0.28}, {0.72, 0.28}, {0.28, 0.72}, {0.72, 0.72}};
        case 5:
            return {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}};
        default:
            return {{0.3, 0.22}, {0.7, 0.22}, {0.3, 0.5}, {0.7, 0.5}, {0.3, 0.78}, {0.7, 0.78}};
    }
}

Bitmap ClaimWord(plat::render::TextPainter& text, int w, int h, const std::string& word) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    float pts = p.FitPoints(word, w - 8, static_cast<float>(h) * 0.62f, true);
    p.OutlinedText(word, w / 2.0, h / 2.0, pts, Argb(255, 220, 40), Argb(150, 20, 10), 2);
    return b;
}

// A speech bubble whose tail points to the seat it belongs to (1 left, 2 top, 3 right).
Bitmap Bubble(plat::render::TextPainter& text, int w, int h, int side, const std::string& word) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    const uint32_t rim = Argb(90, 90, 90), body = Argb(255, 255, 250);
    double bx = 14, by = 14, bw = w - 28, bh = h - 28;
    std::vector<Pt> tail;
    if (side == 1) tail = {{1, h * 0.5}, {bx + 4, h * 0.38}, {bx + 4, h * 0.6}};
    if (side == 2) tail = {{w * 0.5, 1}, {w * 0.4, by + 4}, {w * 0.6, by + 4}};
    if (side == 3) tail = {{w - 1.0, h * 0.5}, {bx + bw - 4, h * 0.38}, {bx + bw - 4, h * 0.6}};
    p.Polygon(tail, rim);
    p.Ellipse(w / 2.0, h / 2.0, bw / 2, bh / 2, rim);
    std::vector<Pt> inner = tail;
    for (Pt& q : inner) {
        q.x += (w / 2.0 - q.x) * 0.12;
        q.y += (h / 2.0 - q.y) * 0.12;
    }
    p.Polygon(inner, body);
    p.Ellipse(w / 2.0, h / 2.0, bw / 2 - 2, bh / 2 - 2, body);
    p.Text(word, w / 2.0, h / 2.0, p.FitPoints(word, bw - 20, 22, true), Argb(200, 20, 20), true);
    return b;
}

// The mark beside a seat that has declared a ready hand: a round red seal with 听.
Bitmap TingMark(plat::render::TextPainter& text) {
    Bitmap b(40, 40, kClear);
    Painter p(b, text);
    p.Ellipse(20, 20, 19.5, 19.5, Argb(120, 20, 20));
    p.Ellipse(20, 20, 17.5, 17.5, Argb(210, 40, 40));
    p.Ring(20, 20, 14.5, 14.5, 1.5, Argb(255, 220, 120));
    p.Text("听", 20, 20, 14, Argb(255, 240, 200), true);
    return b;
}

}  // namespace

Bitmap DieFace(plat::render::TextPainter& text, int value, int w, int h) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    double s = std::min(w, h);
    double x = (w - s) / 2, y = (h - s) / 2;
    p.RoundRect(x, y + s * 0.06, s, s * 0.94, s * 0.18, Argb(170, 170, 160));
    p.RoundRect(x, y, s, s * 0.92, s * 0.18, Argb(252, 252, 248));
    double r = value == 1 ? s * 0.14 : s * 0.085;
    for (const Pt& q : Pips(value)) {
        p.Ellipse(x + q.x * s, y + q.y * s * 0.92, r, r,
                  value == 1 || value == 4 ? kPipRed : kPipBlack);
    }
    return b;
}

Bitmap CompassPicture(plat::render::TextPainter& text, int own) {
    // The wind at the bottom for own seat index 0-3, then round the table anticlockwise.
    const std::array<const char*, 4> order = {"东", "南", "西", "北"};
    const std::array<int, 4> bottom = {1, 2, 3, 0};
    Bitmap b(77, 77, kClear);
    Painter p(b, text);
    p.Ellipse(38.5, 38.5, 38, 38, Argb(90, 60, 30));
    p.Ellipse(38.5, 38.5, 35, 35, Argb(240, 220, 170));
    p.Ellipse(38.5, 38.5, 12, 12, Argb(120, 80, 40));
    p.Polygon({{38.5, 27}, {42, 38.5}, {38.5, 50}, {35, 38.5}}, Argb(230, 40, 30));
    const std::array<Pt, 4> places = {{{38.5, 63}, {63, 38.5}, {38.5, 14}, {14, 38.5}}};
    for (int k = 0; k < 4; ++k) {
        int wind = (bottom[own] + k) % 4;
        bool mine = k == 0;
        if (mine) p.Ellipse(places[k].x, places[k].y, 11, 11, Argb(200, 30, 30));
        p.Text(order[wind], places[k].x, places[k].y, 12,
               mine ? Argb(255, 255, 255) : Argb(60, 40, 20), true);
    }
    return b;
}

void DrawTableSigns(Output& out, plat::render::TextPainter& text) {
    // Die faces 1-6 and ten frames of a die tumbling, drawn at an angle and size of their own.
    for (int v = 1; v <= 6; ++v)
        out.Picture(160 + v, DieFace(text, v, 50, 56));
    const std::array<std::array<int, 3>, 10> rolling = {{{58, 56, 15},
                                                         {52, 50, 40},
                                                         {45, 44, 70},
                                                         {50, 48, 100},
                                                         {56, 54, 130},
                                                         {54, 52, 160},
                                                         {47, 46, 200},
                                                         {49, 47, 235},
                                                         {55, 53, 280},
                                                         {58, 55, 320}}};
    for (int k = 0; k < 10; ++k) {
        int w = rolling[k][0], h = rolling[k][1];
        int side = static_cast<int>(std::min(w, h) / 1.45);
        Bitmap face = DieFace(text, k % 6 + 1, side, side);
        out.Picture(167 + k, Rotate(face, rolling[k][2], w, h));
    }
    for (int v = 1; v <= 6; ++v)
        out.Picture(599 + v, DieFace(text, v, 24, 24));
    // The two dice of the table show a face until their first throw.
    out.Stored("frmMain", "Sai_Image", DieFace(text, 1, 50, 56));
    out.Stored("frmMain", "imgTing", TingMark(text));

    // Claim words; 187 and 188 are left empty.
    out.Picture(183, ClaimWord(text, 58, 58, "听"));
    out.Picture(184, ClaimWord(text, 58, 58, "对"));
    out.Picture(185, ClaimWord(text, 58, 58, "杠"));
    out.Picture(186, ClaimWord(text, 78, 38, "暗杠"));
    out.Picture(189, ClaimWord(text, 78, 38, "开杠"));
    out.Picture(190, ClaimWord(text, 43, 32, "胡"));

    // Bubbles for view sides 1-3.
    for (int side = 1; side <= 3; ++side) {
        out.Picture(417 + side, Bubble(text, 131, 102, side, "罚分"));
        int w = side == 3 ? 129 : 131, h = side == 3 ? 100 : 102;
        out.Picture(561 + side, Bubble(text, w, h, side, "补花"));
        out.Picture(568 + side, Bubble(text, 131, 102, side, "花杠"));
    }

    // The compass for each own seat, in both layouts.
    for (int i = 0; i < 4; ++i) {
        Bitmap c = CompassPicture(text, i);
        out.Picture(565 + i, c);
        out.Picture(126 + i, c);
    }
}

}  // namespace assetgen
