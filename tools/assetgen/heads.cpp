// Head pictures: ten male and ten female cartoon faces, each with its own colours.
#include <array>

#include "catalogue.h"

namespace assetgen {
namespace {

// Painted from back to front, with each feature placed in multiples of the face radius r, so the
// drawing scales with the picture. The background is indexed by k directly, so k must stay within
// 0 to 9; the other colours wrap around.
Bitmap Head(plat::render::TextPainter& text, int w, int h, int k, bool female) {
    const std::array<uint32_t, 10> backs = {
        Argb(120, 170, 220), Argb(150, 200, 140), Argb(230, 190, 120), Argb(200, 150, 200),
        Argb(140, 200, 200), Argb(230, 160, 150), Argb(180, 180, 230), Argb(210, 210, 140),
        Argb(160, 210, 180), Argb(220, 180, 200)};
    const std::array<uint32_t, 5> hair = {Argb(40, 30, 20), Argb(90, 60, 30), Argb(20, 20, 20),
                                          Argb(140, 90, 40), Argb(70, 50, 60)};
    const std::array<uint32_t, 4> skin = {Argb(250, 220, 190), Argb(240, 200, 165),
                                          Argb(225, 185, 150), Argb(255, 230, 210)};
    const std::array<uint32_t, 6> shirt = {Argb(40, 80, 160),  Argb(170, 40, 40),
                                           Argb(40, 130, 70),  Argb(120, 60, 140),
                                           Argb(200, 120, 30), Argb(60, 60, 60)};
    Bitmap b(w, h);
    Painter p(b, text);
    p.VGradient(0, 0, w, h, Lighter(backs[k], 0.3), backs[k]);
    double cx = w / 2.0, cy = h * 0.44, r = w * 0.27;
    // The offset for female heads gives the two heads of one k different hair: k = 2 takes entry 1
    // for the male and 2 for the female. The shirt's offset of 3 does the same.
    uint32_t hc = hair[(k * 3 + (female ? 1 : 0)) % 5];
    // Long hair goes behind the face, which covers its middle and leaves a quarter of r showing on
    // each side.
    if (female) p.RoundRect(cx - r * 1.25, cy - r * 1.1, r * 2.5, r * 2.6, r, hc);
    // The shoulders are the top of an ellipse centred below the picture's lower edge; they rise
    // 1.1 r into it.
    p.Ellipse(cx, h + r * 0.4, w * 0.42, r * 1.5, shirt[(k + (female ? 3 : 0)) % 6]);
    // The neck follows the shirt so that it overlaps the collar, and the face then covers its
    // upper end.
    p.Rect(cx - r * 0.3, cy + r * 0.8, r * 0.6, r * 0.5, skin[k % 4]);
    p.Ellipse(cx, cy, r, r * 1.12, skin[k % 4]);
    if (female) {
        p.Ellipse(cx, cy - r * 0.75, r * 1.05, r * 0.55, hc);
    } else {
        // The hair on top is drawn after the face to cover the forehead, and ends above the eyes;
        // two strips at the temples complete the short cut.
        p.Ellipse(cx, cy - r * 0.8, r * 1.02, r * 0.5, hc);
        p.Rect(cx - r * 1.0, cy - r * 0.8, r * 0.3, r * 0.6, hc);
        p.Rect(cx + r * 0.7, cy - r * 0.8, r * 0.3, r * 0.6, hc);
    }
    p.Ellipse(cx - r * 0.38, cy + r * 0.05, r * 0.12, r * 0.16, Argb(30, 30, 30));
    p.Ellipse(cx + r * 0.38, cy + r * 0.05, r * 0.12, r * 0.16, Argb(30, 30, 30));
    // Two strokes meeting at a lower middle point make the smile.
    p.Line(cx - r * 0.3, cy + r * 0.5, cx, cy + r * 0.62, 1.6, Argb(170, 60, 60));
    p.Line(cx, cy + r * 0.62, cx + r * 0.3, cy + r * 0.5, 1.6, Argb(170, 60, 60));
    if (female) {
        p.Ellipse(cx - r * 0.6, cy + r * 0.35, r * 0.14, r * 0.09, Argb(240, 150, 150));
        p.Ellipse(cx + r * 0.6, cy + r * 0.35, r * 0.14, r * 0.09, Argb(240, 150, 150));
    }
    // The frame comes last, or the shirt would cover its lower edge.
    p.Frame(0, 0, w, h, 1, Darker(backs[k], 0.4));
    return b;
}

}  // namespace

void DrawHeads(Output& out, plat::render::TextPainter& text) {
    for (int k = 0; k < 10; ++k) {
        // Only the male head 1, picture 192, is 87 by 92; its female counterpart, 402, keeps the
        // common size.
        int w = k == 1 ? 87 : 85, h = k == 1 ? 92 : 90;
        out.Picture(191 + k, Head(text, w, h, k, false));
        out.Picture(401 + k, Head(text, 85, 90, k, true));
    }
}

}  // namespace assetgen
