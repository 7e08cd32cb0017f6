// Artwork stored with the windows: the table backgrounds of both layouts, the skin of the frame,
// the window icon, the signs and plates of the table, and the dialog faces.
#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue.h"

namespace assetgen {
namespace {

constexpr uint32_t kFelt = Argb(18, 112, 52);
constexpr uint32_t kGold = Argb(214, 176, 84);

Bitmap TableBackground(plat::render::TextPainter& text, int w, int h) {
    Bitmap b(w, h);
    Painter p(b, text);
    // One scale serves both directions, which fits because both layouts are 4:3. At 800 x 600 it
    // is 0.78125, so the bar at 640 starts at y 500, the same share of the height as in the large
    // layout.
    double s = w / 1024.0;
    p.Fill(Darker(kFelt, 0.25));
    // A quiet lattice over the whole cloth.
    const uint32_t line = Darker(kFelt, 0.32);
    // The step is 32 pixels at a width of 1024 and 25 at 800. It must not round to 0, or the loops
    // below would never end; that needs a width of at least 16.
    int step = static_cast<int>(std::lround(32 * s));
    for (int x = 0; x < w; x += step)
        p.Rect(x, 0, 1, h, line);
    for (int y = 0; y < h; y += step)
        p.Rect(0, y, w, 1, line);
    // The playing field with a gold rim.
    double fx = 150 * s, fy = 128 * s, fw = 724 * s, fh = 500 * s;
    // The rim is the part of this larger gold shape that the felt painted next leaves uncovered, 4
    // pixels wide at full scale. Its lower edge, at 632, stays clear of the bar at 640.
    p.RoundRect(fx - 4 * s, fy - 4 * s, fw + 8 * s, fh + 8 * s, 26 * s, kGold);
    p.RoundRect(fx, fy, fw, fh, 22 * s, kFelt);
    p.RoundRect(fx + 10 * s, fy + 10 * s, fw - 20 * s, fh - 20 * s, 16 * s, Lighter(kFelt, 0.06));
    // Corner ornaments of the field.
    for (int k = 0; k < 4; ++k) {
        // The low bit of k selects left or right and the high bit top or bottom, so k = 2 is the
        // lower left corner.
        double cx = k % 2 ? fx + fw - 30 * s : fx + 30 * s;
        double cy = k / 2 ? fy + fh - 30 * s : fy + 30 * s;
        p.Ring(cx, cy, 10 * s, 10 * s, 2 * s, kGold);
    }
    // The bar along the bottom edge where the buttons and messages sit.
    p.Rect(0, 640 * s, w, h - 640 * s, Darker(kFelt, 0.45));
    p.Rect(0, 640 * s, w, 2 * s, kGold);
    return b;
}

// The skin of the frame: columns 0-7 the left edge, 8-15 the piece stretched along the top and
// bottom, 38-45 the right edge; rows 0-19 the top, 20-211 the sides, 212-219 the bottom.
Bitmap Skin(plat::render::TextPainter& text) {
    Bitmap b(46, 220);
    Painter p(b, text);
    const uint32_t top = Argb(64, 86, 130), bottom = Argb(26, 36, 62);
    // The three bands fill the 220 rows exactly: 20 + 192 + 8. Keep their borders in step with the
    // rows named above.
    p.VGradient(0, 0, 46, 20, Lighter(top, 0.15), top);
    p.Rect(0, 20, 46, 192, Argb(36, 50, 84));
    p.VGradient(0, 212, 46, 8, Argb(36, 50, 84), bottom);
    // Light lines at the top and left and dark ones at the right and bottom make the frame look
    // raised. The vertical lines stand in columns 0, 7, 38 and 45, so the piece in columns 8 to 15
    // is even across its width and can be stretched without streaks.
    p.Rect(0, 0, 46, 1, Lighter(top, 0.5));
    p.Rect(0, 0, 1, 220, Lighter(top, 0.35));
    p.Rect(45, 0, 1, 220, Darker(top, 0.5));
    p.Rect(0, 219, 46, 1, Darker(top, 0.6));
    p.Rect(7, 19, 1, 194, Darker(top, 0.5));
    p.Rect(38, 19, 1, 194, Lighter(top, 0.25));
    // The two cross lines come last and run over the ends of the inner vertical lines.
    p.Rect(0, 19, 46, 1, Darker(top, 0.4));
    p.Rect(0, 212, 46, 1, Lighter(top, 0.2));
    return b;
}

Bitmap WindowIcon(plat::render::TextPainter& text) {
    Bitmap b(16, 16, kClear);
    Painter p(b, text);
    p.RoundRect(1, 0, 14, 16, 3, Argb(250, 246, 232));
    // A blue foot over the ivory body makes the icon a small tile, in the colours tiles.cpp uses
    // for its faces.
    p.RoundRect(1, 13, 14, 3, 2, Argb(40, 92, 170));
    p.Text("中", 8, 7, 7.5f, Argb(196, 30, 36), true);
    return b;
}

Bitmap Plate(plat::render::TextPainter& text, int w, int h, const std::string& caption,
             uint32_t face, uint32_t ink, float points) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    p.Plate(0, 0, w, h, 5, face, Darker(face, 0.5));
    // The given size is an upper limit; a long caption is made smaller to fit the width less 3
    // pixels on each side.
    p.Text(caption, w / 2.0, h / 2.0, std::min(points, p.FitPoints(caption, w - 6, points, true)),
           ink, true);
    return b;
}

Bitmap HangingSign(plat::render::TextPainter& text) {
    Bitmap b(73, 130, kClear);
    Painter p(b, text);
    // The cords run down to y 22, 2 pixels past the top of the plate at 20. The plate is painted
    // after them and hides their ends, just as the gold knob hides where they meet.
    p.Line(36.5, 0, 14, 22, 2, Argb(120, 90, 40));
    p.Line(36.5, 0, 59, 22, 2, Argb(120, 90, 40));
    p.Ellipse(36.5, 3, 3, 3, kGold);
    p.Plate(4, 20, 65, 108, 6, Argb(150, 40, 30), Argb(90, 20, 10));
    p.Text("比下胡", 36.5, 38, 10.5f, Argb(255, 230, 150), true);
    p.RoundRect(16, 54, 41, 64, 3, Argb(90, 20, 10));
    return b;
}

Bitmap VictoryHand(plat::render::TextPainter& text) {
    Bitmap b(142, 158, kClear);
    Painter p(b, text);
    const uint32_t skin = Argb(250, 214, 170), rim = Argb(170, 110, 70);
    // A wide stroke in the rim colour under a narrower one in the skin colour leaves an outline of
    // 2.5 pixels on both sides.
    auto finger = [&](double x0, double y0, double x1, double y1) {
        p.Line(x0, y0, x1, y1, 26, rim);
        p.Line(x0, y0, x1, y1, 21, skin);
    };
    finger(62, 90, 38, 16);
    finger(80, 90, 104, 16);
    // The palm follows the fingers so that it covers their lower ends, which reach down to y 90
    // inside it.
    p.Ellipse(71, 112, 42, 40, rim);
    p.Ellipse(71, 112, 39, 37, skin);
    p.Line(46, 100, 92, 100, 3, rim);
    p.Line(48, 116, 94, 116, 3, rim);
    // The thumb has no rim of its own. Painted last, it covers the palm's outline at the left and
    // the start of the lower crease.
    p.Ellipse(40, 118, 14, 20, skin);
    return b;
}

Bitmap Bird(plat::render::TextPainter& text) {
    Bitmap b(82, 80);
    Painter p(b, text);
    p.VGradient(0, 0, 82, 80, Argb(150, 200, 240), Argb(230, 240, 250));
    p.Ellipse(41, 48, 24, 18, Argb(240, 120, 40));
    p.Ellipse(56, 32, 12, 11, Argb(240, 120, 40));
    p.Polygon({{66, 31}, {78, 34}, {66, 37}}, Argb(250, 200, 40));
    // The eye must follow the head, which would otherwise cover it.
    p.Ellipse(59, 29, 2.5, 2.5, Argb(20, 20, 20));
    p.Polygon({{24, 44}, {6, 30}, {30, 54}}, Argb(200, 90, 30));
    p.Line(36, 64, 34, 76, 2, Argb(120, 80, 40));
    p.Line(46, 64, 48, 76, 2, Argb(120, 80, 40));
    // The frame is drawn last so that its gold line stays unbroken, whatever reaches the border.
    p.Frame(0, 0, 82, 80, 2, kGold);
    return b;
}

Bitmap LocationBanner(plat::render::TextPainter& text) {
    Bitmap b(394, 39);
    Painter p(b, text);
    p.Plate(0, 0, 394, 39, 6, Argb(70, 60, 50), Argb(30, 25, 20));
    const uint32_t key = Argb(60, 120, 170);
    p.Plate(8, 5, 57, 13, 3, key, Darker(key, 0.5));
    // The words are centred on their key: 8 + 57 / 2 = 36.5 across and 5 + 13 / 2 = 11.5 down. The
    // second key lies 16 pixels lower, and its words move with it.
    p.Text("短语1", 36.5, 11.5, 7.5f, Argb(255, 255, 255), true);
    p.Plate(8, 21, 57, 13, 3, key, Darker(key, 0.5));
    p.Text("短语2", 36.5, 27.5, 7.5f, Argb(255, 255, 255), true);
    // The bank button (54 wide, 67 pixels into the banner) covers these words on the table.
    p.Text("当前位置", 94, 19.5, 9, Argb(255, 230, 160), true);
    // The black field runs from x 126 to 388, leaving 6 pixels of the plate at the right.
    p.Rect(126, 8, 262, 23, Argb(0, 0, 0));
    return b;
}

Bitmap Dialog(plat::render::TextPainter& text, int w, int h, const std::string& title) {
    Bitmap b(w, h);
    Painter p(b, text);
    p.VGradient(0, 0, w, h, Argb(250, 240, 210), Argb(226, 206, 160));
    p.Rect(0, 0, w, 26, Argb(120, 60, 30));
    // The title is centred in the 26 pixel bar, hence y 13.
    if (!title.empty()) p.Text(title, w / 2.0, 13, 10.5f, Argb(255, 240, 200), true);
    p.Frame(0, 0, w, h, 2, Argb(120, 60, 30));
    // The inner line starts 4 pixels below the title bar and keeps 4 from the other three edges,
    // which is where h - 34 comes from: 30 above and 4 below.
    p.Frame(4, 30, w - 8, h - 34, 1, Argb(190, 150, 90));
    return b;
}

// The face of a dialog whose labels are pale yellow: dark, so that they can be read.
Bitmap DarkDialog(plat::render::TextPainter& text, int w, int h, const std::string& title) {
    Bitmap b(w, h);
    Painter p(b, text);
    // The measures below are those of Dialog, and just the colours differ; change both together if
    // the two kinds are to keep the same layout.
    p.VGradient(0, 0, w, h, Argb(70, 34, 24), Argb(36, 18, 14));
    p.Rect(0, 0, w, 26, Argb(24, 12, 8));
    if (!title.empty()) p.Text(title, w / 2.0, 13, 10.5f, Argb(255, 230, 160), true);
    p.Frame(0, 0, w, h, 2, kGold);
    p.Frame(4, 30, w - 8, h - 34, 1, Darker(kGold, 0.35));
    return b;
}

// The countdown board: the word at the left, the seconds drawn over the right part.
Bitmap ClockBoard(plat::render::TextPainter& text) {
    Bitmap b(81, 38, kClear);
    Painter p(b, text);
    const uint32_t face = Argb(40, 40, 40);
    p.Plate(0, 0, 81, 38, 5, face, Darker(face, 0.5));
    // Fitted into 40 pixels around x 24, the word stays between 4 and 44 and so clear of the
    // dividing line at 47.
    p.Text("时间", 24, 19, std::min(11.0f, p.FitPoints("时间", 40, 11, true)), Argb(120, 255, 120),
           true);
    p.Rect(47, 6, 1, 26, Argb(90, 90, 90));
    return b;
}

// The dealer plaque: the word for dealer on a red seal.
Bitmap DealerPlaque(plat::render::TextPainter& text) {
    Bitmap b(36, 36, kClear);
    Painter p(b, text);
    p.Plate(0, 0, 36, 36, 6, Argb(190, 30, 30), Argb(110, 10, 10));
    // The gold line lies 3 pixels inside the plate on each side: 36 - 6 = 30.
    p.Frame(3, 3, 30, 30, 1, Argb(255, 210, 120));
    p.Text("庄", 18, 18, 17, Argb(255, 236, 170), true);
    return b;
}

}  // namespace

// These entries are keyed by window and control, so no picture numbers are used up here and Output
// does not check for repeats itself.
void DrawWindowArt(Output& out, plat::render::TextPainter& text) {
    out.Stored("frmMain", "Pic1", TableBackground(text, 1024, 768));
    out.Stored("frmMain", "Pic2", TableBackground(text, 800, 600));
    // The skin is stored as BMP, while the other pictures here go out as GIF.
    out.StoredBitmap("frmMain", "Skin", Skin(text));
    out.Stored("frmMain", "Icon", WindowIcon(text));
    out.Stored("frmMain", "WoQiu", HangingSign(text));
    out.Stored("frmMain", "OK", VictoryHand(text));
    {
        Bitmap disc(150, 143, kClear);
        Painter p(disc, text);
        // The white disc is 2 pixels smaller all round than the grey one beneath it, which leaves
        // a thin grey rim; the corners stay clear.
        p.Ellipse(75, 71.5, 74, 70, Argb(200, 200, 200));
        p.Ellipse(75, 71.5, 72, 68, Argb(255, 255, 255));
        out.Stored("frmMain", "Img_bg", disc);
    }
    out.Stored("frmMain", "Bank",
               Plate(text, 55, 31, "仓库", Argb(60, 120, 170), Argb(255, 255, 255), 11));
    out.Stored("frmMain", "imgLocation", LocationBanner(text));
    // Own seat 0 puts 南 at the bottom of the stored compass.
    out.Stored("frmMain", "ZhiNan", CompassPicture(text, 0));
    out.Stored("frmMain", "Time_Img", ClockBoard(text));
    out.Stored("frmMain", "Host", DealerPlaque(text));
    out.Stored("frmMain", "Bird", Bird(text));
    out.Stored("frmMain", "imgBeishu",
               Plate(text, 80, 29, "骰子加倍 ×", Argb(120, 40, 30), Argb(255, 230, 120), 9));
    out.Stored("frmMain", "Imgwealth",
               Plate(text, 80, 29, "财富加倍 ×", Argb(120, 40, 30), Argb(255, 230, 120), 9));
    out.Stored("frmMain", "ImgShuffle",
               Plate(text, 185, 35, "", Argb(30, 30, 60), Argb(255, 255, 255), 10));

    // Faces of the dialogs.
    out.Stored("frmReconnect", "Picture", DarkDialog(text, 277, 200, "重新连接"));
    out.Stored("frmExit", "Picture", DarkDialog(text, 320, 180, "退出"));
    out.Stored("frmOtherExit", "Picture", DarkDialog(text, 320, 180, "退出"));
    out.Stored("Information", "Picture", Dialog(text, 220, 330, "玩家信息"));
}

}  // namespace assetgen
