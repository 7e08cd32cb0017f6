// Video pictures: the command icons in their plain and highlighted looks, the video frame and
// strips of the table, and the backgrounds of the enlarged video windows.
#include <array>
#include <string>

#include "catalogue.h"

namespace assetgen {
namespace {

enum class Icon {
    Webcam,
    Magnifier,
    PhotoCamera,
    SecondCamera,
    TwoPersons,
    Album,
    Close,
    Enlarge,
    Restore
};

// The highlight changes the plate colour alone. Symbols are placed in fixed pixels around the
// centre and do not grow with w and h, so a larger icon would just have a wider margin.
Bitmap DrawIcon(plat::render::TextPainter& text, Icon icon, bool lit, int w, int h) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    const uint32_t ink = Argb(40, 50, 70);
    p.RoundRect(0, 0, w, h, 3, lit ? Argb(255, 214, 80) : Argb(210, 220, 235));
    double cx = w / 2.0, cy = h / 2.0;
    switch (icon) {
        // The two cameras share one shape and differ in the colour of the lens, blue or green.
        case Icon::Webcam:
        case Icon::SecondCamera:
            p.Ellipse(cx, cy - 1, 5, 5, ink);
            p.Ellipse(cx, cy - 1, 2.2, 2.2,
                      icon == Icon::Webcam ? Argb(120, 200, 255) : Argb(120, 255, 140));
            p.Rect(cx - 3, cy + 4, 6, 2, ink);
            break;
        case Icon::Magnifier:
            p.Ring(cx - 1.5, cy - 1.5, 4.5, 4.5, 1.6, ink);
            p.Line(cx + 1.5, cy + 1.5, cx + 5.5, cy + 5.5, 2, ink);
            break;
        case Icon::PhotoCamera:
            p.RoundRect(cx - 6, cy - 3, 12, 8, 1.5, ink);
            p.Rect(cx - 2, cy - 5, 4, 2, ink);
            p.Ellipse(cx, cy + 1, 2.5, 2.5, Argb(230, 230, 230));
            break;
        case Icon::TwoPersons:
            p.Ellipse(cx - 3, cy - 3, 2.5, 2.5, ink);
            p.Ellipse(cx - 3, cy + 4, 4, 3, ink);
            // The second person is painted later and slightly lower, so it overlaps the first and
            // seems to stand in front.
            p.Ellipse(cx + 3.5, cy - 2, 2.2, 2.2, Argb(70, 100, 160));
            p.Ellipse(cx + 3.5, cy + 4.5, 3.5, 2.5, Argb(70, 100, 160));
            break;
        case Icon::Album:
            p.Rect(cx - 5, cy - 5, 10, 10, ink);
            p.Rect(cx - 4, cy - 4, 8, 6, Argb(150, 210, 140));
            p.Ellipse(cx + 2, cy - 2, 1.3, 1.3, Argb(255, 230, 80));
            break;
        case Icon::Close:
            p.Line(cx - 4, cy - 4, cx + 4, cy + 4, 2, ink);
            p.Line(cx + 4, cy - 4, cx - 4, cy + 4, 2, ink);
            break;
        case Icon::Enlarge:
            p.Frame(cx - 5, cy - 5, 10, 10, 1.5, ink);
            // The 3 pixel bar along the top turns the plain frame into a window with a title bar.
            p.Rect(cx - 5, cy - 5, 10, 3, ink);
            break;
        case Icon::Restore:
            // Two equal frames, the second moved 3 pixels left and down, suggest overlapping
            // windows.
            p.Frame(cx - 3, cy - 5, 8, 7, 1.3, ink);
            p.Frame(cx - 6, cy - 2, 8, 7, 1.3, ink);
            break;
    }
    return b;
}

Bitmap Strip(plat::render::TextPainter& text, int w, int h) {
    Bitmap b(w, h);
    Painter p(b, text);
    // The gradient covers the whole bitmap, which is why no clear colour is given when it is made.
    p.VGradient(0, 0, w, h, Argb(70, 80, 110), Argb(30, 36, 56));
    return b;
}

Bitmap VideoFrame(plat::render::TextPainter& text) {
    Bitmap b(126, 105);
    Painter p(b, text);
    p.Fill(Argb(20, 24, 36));
    p.Frame(0, 0, 126, 105, 4, Argb(150, 120, 60));
    // Starts where the 4 pixel outer frame ends: 126 - 8 = 118 wide and 105 - 8 = 97 high.
    p.Frame(4, 4, 118, 97, 1, Argb(230, 200, 120));
    return b;
}

Bitmap VideoSkin(plat::render::TextPainter& text, int w, int h) {
    Bitmap b(w, h);
    Painter p(b, text);
    p.VGradient(0, 0, w, h, Argb(60, 70, 100), Argb(25, 30, 45));
    // The dark picture area leaves 4 pixels at the left, right and bottom and 22 at the top. In a
    // 175 x 138 skin it measures 167 x 112.
    p.Rect(4, 22, w - 8, h - 26, Argb(10, 10, 14));
    p.Frame(0, 0, w, h, 1, Argb(150, 160, 190));
    return b;
}

}  // namespace

void DrawVideoArt(Output& out, plat::render::TextPainter& text) {
    const std::array<Icon, 4> first = {Icon::Webcam, Icon::Magnifier, Icon::PhotoCamera,
                                       Icon::SecondCamera};
    // The plain looks take 850 to 853 and the highlighted ones 854 to 857 in the same order, so a
    // highlighted icon is its plain number plus 4.
    for (int i = 0; i < 4; ++i) {
        out.Picture(850 + i, DrawIcon(text, first[i], false, 16, 14));
        out.Picture(854 + i, DrawIcon(text, first[i], true, 16, 14));
    }
    // From here a highlighted look directly follows its plain one instead of lying 4 further on.
    // The three window buttons, 860 to 862, have no highlighted look and are slightly larger.
    out.Picture(858, DrawIcon(text, Icon::TwoPersons, false, 16, 14));
    out.Picture(859, DrawIcon(text, Icon::TwoPersons, true, 16, 14));
    out.Picture(860, DrawIcon(text, Icon::Close, false, 17, 16));
    out.Picture(861, DrawIcon(text, Icon::Enlarge, false, 17, 16));
    out.Picture(862, DrawIcon(text, Icon::Restore, false, 17, 16));
    out.Picture(863, DrawIcon(text, Icon::Album, false, 16, 14));
    out.Picture(864, DrawIcon(text, Icon::Album, true, 16, 14));

    // The enlarged windows' backgrounds are bitmap data, recognised by their content.
    const std::array<std::array<int, 2>, 6> skins = {
        {{175, 138}, {276, 215}, {434, 341}, {137, 108}, {216, 168}, {339, 266}}};
    // The position in the list fixes the number: the third size, 434 x 341, becomes 872. These go
    // through BitmapData and so are encoded as BMP, not GIF.
    for (int i = 0; i < 6; ++i)
        out.BitmapData(870 + i, VideoSkin(text, skins[i][0], skins[i][1]));

    // Stored with the table window: the icons on the four strips, the open-video icons, the
    // strips themselves and the video frame.
    const std::array<Icon, 4> own = {Icon::Album, Icon::Magnifier, Icon::PhotoCamera, Icon::Webcam};
    const std::array<Icon, 4> peer = {Icon::Webcam, Icon::Magnifier, Icon::PhotoCamera,
                                      Icon::TwoPersons};
    for (int i = 0; i < 16; ++i) {
        // Controls 0 to 3 belong to the own strip and 4 to 15 to three strips of four. As the
        // first peer index is a multiple of 4, the remainder is the place within a strip: ImCmd6
        // gives 2, the photo camera.
        Icon icon = i < 4 ? own[i] : peer[i % 4];
        out.Stored("frmMain", "ImCmd" + std::to_string(i), DrawIcon(text, icon, false, 16, 14));
    }
    // Drawn highlighted, unlike the sixteen strip icons above, which are stored in the plain look.
    out.Stored("frmMain", "ImgShow", DrawIcon(text, Icon::Webcam, true, 16, 14));
    out.Stored("frmMain", "PicLocal0", Strip(text, 85, 16));
    out.Stored("frmMain", "PicLocal", Strip(text, 145, 17));
    out.Stored("frmMain", "ImgKuang", VideoFrame(text));
}

}  // namespace assetgen
