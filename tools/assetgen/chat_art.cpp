// Artwork of the chat: the skins of the chat history and quick-phrase windows, and the four
// speech-bubble pictures stored with the bubble window.
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"

namespace assetgen {
namespace {

// The bubble window's background shows through the pictures' transparent pixels and is cut away
// by the window's region, so no pixel of a bubble may have its colour (the system's face colour).
constexpr uint32_t kFaceColour = Argb(240, 240, 240);
constexpr uint32_t kPanel = Argb(255, 255, 255);
constexpr uint32_t kRim = Argb(128, 128, 128);
constexpr uint32_t kNearShadow = Argb(176, 176, 176);
constexpr uint32_t kFarShadow = Argb(212, 212, 212);

struct BubbleShape {
    int width, height;
    double x, y, w, h;     // the rounded panel
    std::vector<Pt> tail;  // towards the speaker's head
};

// Sizes and tails by view side: 0 own (tail down and left), 1 left (left), 2 top (up, near the
// left), 3 right (right and a little up, ending in the last column).
BubbleShape ShapeOf(int side) {
    switch (side) {
        case 0:
            return {174, 92, 6, 4, 160, 66, {{24, 62}, {52, 62}, {5, 90}}};
        case 1:
            return {198, 92, 30, 6, 162, 76, {{36, 32}, {36, 60}, {1, 42}}};
        case 2:
            return {208, 104, 22, 30, 178, 68, {{36, 36}, {66, 36}, {30, 1}}};
        default:
            return {208, 104, 8, 24, 168, 72, {{172, 46}, {208, 36}, {208, 41}, {172, 68}}};
    }
}

std::vector<Pt> Shifted(std::vector<Pt> points, double dx, double dy) {
    for (Pt& q : points) {
        q.x += dx;
        q.y += dy;
    }
    return points;
}

Bitmap SpeechBubble(plat::render::TextPainter& text, int side) {
    const BubbleShape s = ShapeOf(side);
    Bitmap b(s.width, s.height, kClear);
    Painter p(b, text);
    // The soft shadow along the right and bottom edges, then the rim and the white panel.
    for (auto [offset, colour] : {std::pair{3.0, kFarShadow}, std::pair{1.5, kNearShadow}}) {
        p.RoundRect(s.x + offset, s.y + offset, s.w, s.h, 12, colour);
        p.Polygon(Shifted(s.tail, offset, offset), colour);
    }
    p.RoundRect(s.x, s.y, s.w, s.h, 12, kRim);
    p.Polygon(s.tail, kRim);
    p.RoundRect(s.x + 1.5, s.y + 1.5, s.w - 3, s.h - 3, 10.5, kPanel);
    // The tail's white inside: each corner moved 2 pixels towards the tail's middle.
    Pt mid{0, 0};
    for (const Pt& q : s.tail) {
        mid.x += q.x / static_cast<double>(s.tail.size());
        mid.y += q.y / static_cast<double>(s.tail.size());
    }
    std::vector<Pt> inner = s.tail;
    for (Pt& q : inner) {
        const double dx = mid.x - q.x, dy = mid.y - q.y, d = std::hypot(dx, dy);
        if (d > 2) {
            q.x += dx / d * 2;
            q.y += dy / d * 2;
        }
    }
    p.Polygon(inner, kPanel);
    for (uint32_t& px : b.pixels) {
        if (px == kFaceColour) px = Lighter(kFaceColour, 0.1);
    }
    b.At(0, 0) = kClear;
    return b;
}

// A chat window's face: a panel with a title strip that closes the window.
Bitmap ChatSkin(plat::render::TextPainter& text, const std::string& title) {
    Bitmap b(320, 180);
    Painter p(b, text);
    const uint32_t wood = Argb(96, 48, 26), gold = Argb(214, 176, 84);
    p.VGradient(0, 0, 320, 180, wood, Darker(wood, 0.3));
    p.Frame(0, 0, 320, 180, 2, gold);
    p.Rect(8, 1, 305, 16, Darker(wood, 0.4));
    p.TextAt(title, 14, 2, 9, Argb(255, 240, 200), true);
    // The close glyph at the strip's right end.
    p.Line(298, 5, 306, 13, 2, Argb(255, 240, 200));
    p.Line(306, 5, 298, 13, 2, Argb(255, 240, 200));
    p.Frame(6, 14, 309, 162, 1, gold);
    return b;
}

}  // namespace

void DrawChatArt(Output& out, plat::render::TextPainter& text) {
    for (int side = 0; side < 4; ++side)
        out.Stored("frmSpeakBox", "imgSpeakBox" + std::to_string(side), SpeechBubble(text, side));
    out.Stored("Talk", "Picture", ChatSkin(text, "聊天"));
    out.Stored("huifu", "Picture", ChatSkin(text, "快捷短语"));
}

}  // namespace assetgen
