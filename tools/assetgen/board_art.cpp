// Artwork stored with the settings dialog and the result and record boards: their faces (a
// framed panel with an ornament at the top centre; on the boards, boxes behind the columns and
// the minimise and close glyphs at the top right) and the captions of the settings' switches.
#include <string>

#include "catalogue.h"

namespace assetgen {
namespace {

constexpr uint32_t kWood = Argb(120, 60, 30);
constexpr uint32_t kPaper = Argb(250, 240, 210);
constexpr uint32_t kBox = Argb(226, 206, 160);

struct Box {
    double x, y, w, h;
};

// A framed panel with a small ornament on its top edge.
Bitmap Panel(plat::render::TextPainter& text, int w, int h) {
    Bitmap b(w, h);
    Painter p(b, text);
    p.VGradient(0, 0, w, h, Argb(96, 48, 26), Argb(60, 30, 16));
    p.Frame(0, 0, w, h, 3, Argb(214, 176, 84));
    p.Frame(5, 5, w - 10, h - 10, 1, Argb(160, 120, 60));
    double cx = w / 2.0;
    p.Polygon({{cx - 28, 2}, {cx, 16}, {cx + 28, 2}}, Argb(214, 176, 84));
    p.Ellipse(cx, 8, 5, 5, Argb(196, 30, 36));
    return b;
}

void Boxes(Painter& p, std::initializer_list<Box> boxes, uint32_t fill = kBox) {
    for (const Box& b : boxes) {
        p.RoundRect(b.x - 2, b.y - 2, b.w + 4, b.h + 4, 4, Argb(214, 176, 84));
        p.RoundRect(b.x, b.y, b.w, b.h, 3, fill);
    }
}

// Behind the heads and the names, which are light yellow.
constexpr uint32_t kHeader = Argb(70, 36, 20);

// The minimise and close glyphs under the boards' two hot spots.
void Glyphs(Painter& p, Box minimise, Box close) {
    p.RoundRect(minimise.x, minimise.y, minimise.w, minimise.h, 3, Argb(60, 90, 150));
    p.Rect(minimise.x + 4, minimise.y + minimise.h - 7, minimise.w - 8, 2, Argb(255, 255, 255));
    p.RoundRect(close.x, close.y, close.w, close.h, 3, Argb(180, 50, 40));
    double cx = close.x + close.w / 2, cy = close.y + close.h / 2;
    p.Line(cx - 4, cy - 4, cx + 4, cy + 4, 2, Argb(255, 255, 255));
    p.Line(cx + 4, cy - 4, cx - 4, cy + 4, 2, Argb(255, 255, 255));
}

Bitmap SettingsFace(plat::render::TextPainter& text) {
    Bitmap b = Panel(text, 220, 365);
    Painter p(b, text);
    p.Text("音效设置", 110, 26, 10.5f, Argb(255, 240, 200), true);
    p.RoundRect(10, 34, 200, 264, 6, Darker(kWood, 0.2));
    return b;
}

Bitmap SwitchCaption(plat::render::TextPainter& text, const std::string& words) {
    Bitmap b(91, 35, kClear);
    Painter p(b, text);
    p.Plate(0, 2, 91, 31, 5, kPaper, kWood);
    p.Text(words, 45.5, 17.5, p.FitPoints(words, 83, 11, true), kWood, true);
    return b;
}

Bitmap ResultFace(plat::render::TextPainter& text) {
    Bitmap b = Panel(text, 640, 480);
    Painter p(b, text);
    for (int i = 0; i < 4; ++i)
        Boxes(p, {{4.0 + 160 * i, 28, 152, 50}}, kHeader);
    Boxes(p, {{6, 84, 151, 328},
              {162, 84, 155, 328},
              {322, 84, 155, 328},
              {484, 84, 149, 328},
              {8, 422, 147, 50},
              {164, 422, 151, 50},
              {326, 424, 149, 50},
              {486, 422, 147, 50}});
    Glyphs(p, {598, 8, 19, 23}, {618, 8, 23, 21});
    return b;
}

Bitmap RecordFace(plat::render::TextPainter& text) {
    Bitmap b = Panel(text, 655, 454);
    Painter p(b, text);
    Boxes(p, {{8, 22, 121, 46}}, kHeader);
    for (double x : {132.0, 260.0, 388.0, 524.0})
        Boxes(p, {{x, 22, 124, 46}}, kHeader);
    Boxes(p, {{8, 74, 121, 316},
              {134, 74, 123, 314},
              {262, 74, 125, 315},
              {394, 74, 127, 314},
              {526, 74, 123, 314},
              {8, 402, 641, 36}});
    Glyphs(p, {608, 8, 17, 17}, {628, 8, 21, 17});
    return b;
}

}  // namespace

void DrawBoardArt(Output& out, plat::render::TextPainter& text) {
    out.Stored("VosSet", "Picture", SettingsFace(text));
    const char* captions[] = {"背景音乐", "系统声音", "功能声音", "方言选择", "视频功能"};
    for (int i = 0; i < 5; ++i)
        out.Stored("VosSet", "Image1" + std::to_string(i), SwitchCaption(text, captions[i]));
    out.Stored("Score", "Picture", ResultFace(text));
    out.Stored("Hero", "Picture", RecordFace(text));
}

}  // namespace assetgen
