// The five win animations, 150 x 143 on a transparent ground: two cannons, a gloved hand taking
// a gang tile, a meat bun and a laughing vegetable bun.
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"

namespace assetgen {
namespace {

constexpr int kW = 150;
constexpr int kH = 143;

// x is the left end of the barrel, and the other parts are placed relative to it, so moving x
// moves the whole cannon. The wheel is drawn after the barrel and covers its lower edge.
void Cannon(Painter& p, double x, double wheelTurn) {
    const uint32_t metal = Argb(60, 60, 70), wood = Argb(140, 90, 40);
    p.Polygon({{x, 80}, {x + 70, 62}, {x + 74, 78}, {x + 4, 100}}, metal);
    p.Ellipse(x + 72, 70, 6, 9, Darker(metal, 0.4));
    p.Ellipse(x + 20, 104, 16, 16, wood);
    p.Ellipse(x + 20, 104, 5, 5, Darker(wood, 0.4));
    for (int k = 0; k < 4; ++k) {
        // Each line is a full diameter, so four of them 45 degrees apart look like eight spokes.
        // Their half length of 14 stays inside the rim of radius 16.
        double a = wheelTurn + k * 3.14159 / 4;
        p.Line(x + 20 - 14 * std::cos(a), 104 - 14 * std::sin(a), x + 20 + 14 * std::cos(a),
               104 + 14 * std::sin(a), 2, Darker(wood, 0.3));
    }
}

std::vector<Bitmap> CannonFrames(plat::render::TextPainter& text, int shots, int frames) {
    std::vector<Bitmap> out;
    const int rollIn = 6;
    for (int f = 0; f < frames; ++f) {
        Bitmap b(kW, kH, kClear);
        Painter p(b, text);
        // The cannon rolls in over frames 0 to 5, 18 pixels a frame, from -80 to 10. At -80 its
        // rightmost part ends at -2, so the first frame is empty.
        double x = f < rollIn ? -80 + 90.0 * f / (rollIn - 1) : 10;
        Cannon(p, x, f * 0.6);
        if (f >= rollIn) {
            // The frames after the roll-in are shared evenly: 16 frames with 2 shots give (16 - 6)
            // / 2 = 5 each. There must be at least one such frame per shot, or per is 0 and the
            // next line divides by zero.
            int per = (frames - rollIn) / shots;
            // The cap gives frames left over by the division to the last shot instead of starting
            // one too many.
            int shot = std::min(shots - 1, (f - rollIn) / per);
            int t = (f - rollIn) - shot * per;
            if (t == 0) p.Ellipse(x + 84, 68, 14, 12, Argb(255, 200, 40));
            if (t <= 1) p.Ellipse(x + 84, 68, 8, 7, Argb(255, 250, 200));
            // The ball leaves the muzzle at 100 and moves 14 right and 6 up per frame. At t = 3 it
            // is at 142, and at t = 4 it would be at 156, past the right edge.
            double bx = x + 90 + t * 14, by = 66 - t * 6;
            if (bx < kW) p.Ellipse(bx, by, 6, 6, Argb(30, 30, 30));
            // One word stands for each shot already finished, so the first shot shows none and the
            // third shows two, stepping down to the left.
            for (int s = 0; s < shot; ++s)
                p.Text("砰", 120 - s * 16, 20 + s * 22, 12, Argb(220, 40, 20), true);
        }
        out.push_back(std::move(b));
    }
    return out;
}

void Glove(Painter& p, double x, double y) {
    const uint32_t white = Argb(250, 250, 250), line = Argb(150, 150, 160);
    // Each part is drawn in grey and then in white one pixel smaller on every side, which leaves a
    // thin outline.
    p.RoundRect(x - 14, y - 40, 28, 30, 6, line);
    p.RoundRect(x - 13, y - 39, 26, 28, 6, white);
    for (int k = 0; k < 4; ++k) {
        p.RoundRect(x - 13 + k * 7, y - 14, 6, 16, 3, line);
        p.RoundRect(x - 12 + k * 7, y - 13, 4, 14, 2, white);
    }
}

void Tile(Painter& p, double x, double y) {
    p.RoundRect(x, y, 30, 42, 4, Argb(40, 92, 170));
    // The light face is 6 pixels shorter than the blue body beneath it, so a blue strip remains at
    // the bottom as the tile's thickness.
    p.RoundRect(x, y, 30, 36, 4, Argb(250, 246, 232));
    p.Text("杠", x + 15, y + 18, 14, Argb(196, 30, 36), true);
}

std::vector<Bitmap> GloveFrames(plat::render::TextPainter& text) {
    std::vector<Bitmap> out;
    for (int f = 0; f < 17; ++f) {
        Bitmap b(kW, kH, kClear);
        Painter p(b, text);
        double handY, tileY = 90;
        if (f < 8) {
            handY = 10 + f * 11;  // coming down
        } else if (f < 11) {
            handY = 90;  // taking hold
        } else {
            // The hand rises from 76 in frame 11 to 6 in frame 16, and the tile takes the same
            // height so that both move as one.
            handY = 90 - (f - 10) * 14;  // lifting the tile away
            tileY = handY;
        }
        Tile(p, 60, tileY);
        // The glove is drawn after the tile so that the fingers lie over it; 75 is the middle of
        // the tile, which is 30 wide from 60.
        Glove(p, 75, handY + 4);
        out.push_back(std::move(b));
    }
    return out;
}

void Bun(Painter& p, double cx, double cy, double squash, const std::string& label) {
    p.Ellipse(cx, cy + 30, 56, 14, Argb(200, 190, 170));
    p.Ellipse(cx, cy + 8 * squash, 54, 44 * squash, Argb(250, 248, 238));
    for (int k = -2; k <= 2; ++k)
        p.Line(cx + k * 8, cy - 30 * squash, cx + k * 14, cy - 10 * squash, 1.5,
               Argb(220, 215, 200));
    p.RoundRect(cx - 14, cy + 8, 28, 18, 3, Argb(200, 40, 40));
    p.Text(label, cx, cy + 17, 10, Argb(255, 255, 255), true);
}

std::vector<Bitmap> MeatBunFrames(plat::render::TextPainter& text) {
    std::vector<Bitmap> out;
    for (int f = 0; f < 11; ++f) {
        Bitmap b(kW, kH, kClear);
        Painter p(b, text);
        Bun(p, 75, 80, 1.0, "肉");
        // The opening grows from 0 to 1 over the eleven frames. Frame 0 is skipped below because
        // the added constants would already draw a small hole in the closed bun.
        double open = f / 10.0;
        if (open > 0) {
            p.Ellipse(75, 52, 30 * open + 2, 12 * open + 1, Argb(150, 80, 40));
            p.Ellipse(75, 50, 20 * open + 1, 7 * open + 1, Argb(190, 110, 60));
        }
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<Bitmap> VegetableBunFrames(plat::render::TextPainter& text) {
    std::vector<Bitmap> out;
    for (int f = 0; f < 21; ++f) {
        Bitmap b(kW, kH, kClear);
        Painter p(b, text);
        // The absolute sine repeats every 5 frames, so 21 frames hold four hops and end at the
        // resting height where they began.
        double bounce = std::abs(std::sin(f * 3.14159 / 5)) * 10;
        double cy = 82 - bounce;
        // The bun is flattened a little as it rises: a bounce of 9.5 pixels gives a squash of
        // 0.905.
        Bun(p, 75, cy, 1.0 - bounce / 100, "菜");
        p.Ellipse(60, cy - 8, 4, 5, Argb(40, 30, 30));
        p.Ellipse(90, cy - 8, 4, 5, Argb(40, 30, 30));
        double mouth = 3 + 5 * std::abs(std::sin(f * 3.14159 / 3));
        p.Ellipse(75, cy + 0, 10, mouth, Argb(180, 40, 40));
        if (f % 4 < 2) p.Text("哈", 125, 30 + (f % 3) * 4, 12, Argb(40, 140, 40), true);
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace

void DrawAnimations(Output& out, plat::render::TextPainter& text) {
    // After the six roll-in frames, 16 frames for two shots and 21 for three both leave five
    // frames per shot.
    out.Animation(580, CannonFrames(text, 2, 16), 8);
    out.Animation(581, CannonFrames(text, 3, 21), 8);
    out.Animation(582, GloveFrames(text), 8);
    out.Animation(583, MeatBunFrames(text), 10);
    out.Animation(584, VegetableBunFrames(text), 8);
}

}  // namespace assetgen
