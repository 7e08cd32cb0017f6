// Buttons: the command bar in both layouts, the claim buttons, the dialog buttons and the two
// title-bar buttons, each in the looks the program switches between.
#include <array>
#include <string>

#include "catalogue.h"

namespace assetgen {
namespace {

// Button turns each look into colours: Plain keeps the given face, Highlighted lightens it and
// adds a shadow under white text, Pressed only darkens it.
enum class Look { Plain, Highlighted, Pressed };

// The look is applied to the face before anything is drawn, since the rim and the caption's shadow
// are both darkened from the adjusted face, not from the colour passed in.
Bitmap Button(plat::render::TextPainter& text, int w, int h, const std::string& caption, Look look,
              uint32_t face) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    uint32_t ink = Argb(255, 240, 190);
    switch (look) {
        case Look::Highlighted:
            face = Lighter(face, 0.3);
            ink = Argb(255, 255, 255);
            break;
        case Look::Pressed:
            face = Darker(face, 0.25);
            break;
        case Look::Plain:
            break;
    }
    p.Plate(0, 0, w, h, 6, face, Darker(face, 0.5));
    // The caption keeps 4 pixels free on each side, and its size is also capped by the height: a
    // button 31 high allows about 13 points, one 24 high about 10.
    float pts = p.FitPoints(caption, w - 8, static_cast<float>(h) * 0.42f, true);
    // The shadow lies one pixel right and down and has to come before the caption, which then
    // covers all but its edge.
    if (look == Look::Highlighted)
        p.Text(caption, w / 2.0 + 1, h / 2.0 + 1, pts, Darker(face, 0.5), true);
    p.Text(caption, w / 2.0, h / 2.0, pts, ink, true);
    return b;
}

// The order fixes the picture numbers: entry n supplies the captions for i = 2n and 2n + 1 in
// CommandButtons, so moving an entry moves its pictures.
const std::array<const char*, 10> kCommandCaptions = {"发送", "聊天", "开始", "继续", "设置",
                                                      "隐藏", "战绩", "历史", "规则", "退出"};

void CommandButtons(Output& out, plat::render::TextPainter& text) {
    const uint32_t face = Argb(150, 70, 30);
    // Two pictures per caption, even i plain and odd i highlighted. For example, i = 5 takes
    // caption 2 (开始) highlighted and goes out as 106 in the large layout and 384 in the small one.
    for (int i = 0; i < 20; ++i) {
        const std::string caption = kCommandCaptions[i / 2];
        Look look = i % 2 ? Look::Highlighted : Look::Plain;
        // The first caption has its own size and gets no small picture, so the small series starts
        // at 381 (i = 2) and ends at 398.
        if (i < 2) {
            out.Picture(101 + i, Button(text, 48, 30, caption, look, face));
        } else {
            out.Picture(101 + i, Button(text, 55, 31, caption, look, face));
            out.Picture(379 + i, Button(text, 43, 24, caption, look, face));
        }
    }
}

// Only the colours depend on offered; plate, disc and word keep their places, so the two pictures
// of a button line up when one replaces the other.
Bitmap ClaimButton(plat::render::TextPainter& text, int w, int h, const std::string& word,
                   bool offered) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    uint32_t face = offered ? Argb(236, 176, 40) : Argb(140, 140, 136);
    p.Plate(0, 0, w, h, 8, face, Darker(face, 0.55));
    // Both radii come from the width, which gives a circle on the taller plate: 20 pixels for a
    // width of 50.
    p.Ellipse(w / 2.0, h / 2.0, w * 0.4, w * 0.4,
              offered ? Argb(255, 236, 160) : Argb(170, 170, 166));
    uint32_t ink = offered ? Argb(190, 20, 20) : Argb(100, 100, 100);
    // The size is fixed at 22 points without a fit to the width, which suits the single characters
    // passed here; a longer word would need FitPoints.
    p.Text(word, w / 2.0, h / 2.0, 22, ink, true);
    return b;
}

void ClaimButtons(Output& out, plat::render::TextPainter& text) {
    // Button b: its idle picture (shown while it is disabled) and its offered picture.
    const std::array<const char*, 5> words = {"听", "对", "杠", "胡", "过"};
    // Parallel to words. The numbers are not evenly spaced, so they are listed; each button also
    // uses the number after its own for the offered picture.
    const std::array<int, 5> firstId = {141, 144, 147, 153, 156};
    for (int bt = 0; bt < 5; ++bt) {
        // The first two buttons (141 and 144) are 71 high, the other three 69.
        int h = firstId[bt] <= 145 ? 71 : 69;
        out.Picture(firstId[bt], ClaimButton(text, 50, h, words[bt], false));
        out.Picture(firstId[bt] + 1, ClaimButton(text, 50, h, words[bt], true));
    }
}

void DialogButtons(Output& out, plat::render::TextPainter& text) {
    const uint32_t face = Argb(40, 110, 170);
    // Numbers 130 to 133 are plain and highlighted pairs, first for OK, then for Cancel.
    out.Picture(130, Button(text, 70, 29, "确定", Look::Plain, face));
    out.Picture(131, Button(text, 70, 29, "确定", Look::Highlighted, face));
    out.Picture(132, Button(text, 70, 29, "取消", Look::Plain, face));
    out.Picture(133, Button(text, 70, 29, "取消", Look::Highlighted, face));
    // The switches of the settings: 关闭 while the option is on, 开启 while it is off; both can
    // be clicked, so both wear the plain look.
    out.Picture(134, Button(text, 64, 26, "关闭", Look::Plain, face));
    out.Picture(135, Button(text, 64, 26, "开启", Look::Plain, face));
    out.Picture(136, Button(text, 64, 26, "普通话", Look::Plain, face));
    out.Picture(137, Button(text, 64, 26, "方言", Look::Plain, face));
    // The other-player-left notice keeps its own OK and Cancel pictures.
    out.Stored("frmOtherExit", "imgOK", Button(text, 70, 29, "确定", Look::Plain, face));
    out.Stored("frmOtherExit", "imgCancel", Button(text, 70, 29, "取消", Look::Plain, face));
}

// The title bar's minimise and close buttons: 1 plain, 2 highlighted, 3 pressed.
void TitleButtons(Output& out, plat::render::TextPainter& text) {
    for (int look = 1; look <= 3; ++look) {
        for (bool close : {false, true}) {
            Bitmap b(16, 16, kClear);
            Painter p(b, text);
            uint32_t face = close ? Argb(180, 50, 40) : Argb(60, 90, 150);
            if (look == 2) face = Lighter(face, 0.3);
            if (look == 3) face = Darker(face, 0.3);
            // A light square under a face inset by one pixel leaves a one-pixel light rim.
            p.RoundRect(0, 0, 16, 16, 3, Argb(230, 230, 230));
            p.RoundRect(1, 1, 14, 14, 3, face);
            // The pressed glyph moves half a pixel right and down, so it seems to sink with the
            // button.
            double o = look == 3 ? 0.5 : 0;
            if (close) {
                p.Line(4.5 + o, 4.5 + o, 11.5 + o, 11.5 + o, 2, Argb(255, 255, 255));
                p.Line(11.5 + o, 4.5 + o, 4.5 + o, 11.5 + o, 2, Argb(255, 255, 255));
            } else {
                p.Rect(4 + o, 10 + o, 8, 2, Argb(255, 255, 255));
            }
            // The name joins the button and the look, from ImgMin1 to ImgClose3, so the loop's
            // range decides which names exist.
            out.Stored("frmMain", std::string(close ? "ImgClose" : "ImgMin") + std::to_string(look),
                       b);
        }
    }
}

}  // namespace

// The groups use separate numbers: 101 to 120 and 381 to 398 for commands, 141 to 157 for claims,
// 130 to 137 for dialogs. The title buttons are stored by name only.
void DrawButtons(Output& out, plat::render::TextPainter& text) {
    CommandButtons(out, text);
    ClaimButtons(out, text);
    DialogButtons(out, text);
    TitleButtons(out, text);
}

}  // namespace assetgen
