/*
 * Places and sizes the table window's controls from design coordinates multiplied by the two
 * screen factors in c.win. LayoutTable runs the steps in order, and some depend on earlier ones:
 * array members are loaded before they are indexed, and strips, displays and later buttons take
 * their places from controls already placed. LayoutSeatLabels can also run by itself, since it
 * reads the factors again and only sets places. On a small screen some controls are scaled from
 * the size they have at that moment, so LayoutTable must not run twice over the same controls.
 */
#include "client/client.h"
#include "video/controls.h"
#include "window/layout.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// Design values of the table surface times the screen scale; no rounding of its own.
struct Scale {
    // With x = 800/1024 = 0.78125, a design left of 932 becomes 728.125; the fraction is kept.
    float x, y;
    float X(float v) const { return v * x; }
    float Y(float v) const { return v * y; }
};

// Sets the place only; the size stays as it was.
void Place(plat::Control& c, const Scale& s, float left, float top) {
    c.SetLeft(s.X(left));
    c.SetTop(s.Y(top));
}

void LayoutHangingSign(MainForm& m, const Scale& s) {
    Place(m.WoQiu, s, 932, 92);  // its size stays 74 x 130
    // The offsets are not scaled because the sign keeps its size: 20 + 36 = 56 stays within its
    // width of 74, and 59 + 56 = 115 within its height of 130.
    m.WQ_Image.SetLeft(m.WoQiu.Left() + 20);
    m.WQ_Image.SetTop(m.WoQiu.Top() + 59);
    m.WQ_Image.SetWidth(36);
    m.WQ_Image.SetHeight(56);
    m.WQ_Image.ZOrder(0);
    m.WQ_Image.SetVisible(false);
}

void LayoutHeads(MainForm& m, const Scale& s) {
    plat::Image& own = m.Tou[0];
    own.SetTop(s.Y(668));
    own.SetLeft(s.X(10));
    own.SetWidth(s.X(85));
    own.SetHeight(s.Y(90));
    for (int side = 1; side <= 3; ++side) {
        // Member 0 is used without a load; members 1 to 3 must be loaded here before the loop
        // below indexes them.
        plat::Image& head = m.Tou.Load(side);
        head.SetWidth(s.X(70));
        head.SetHeight(s.Y(62));
        head.SetVisible(true);
    }
    // Entry 0 only keeps the index equal to the side; the loop starts at 1.
    const float lefts[] = {0, 7, 350, 693};
    for (int side = 1; side <= 3; ++side)
        Place(m.Tou[side], s, lefts[side], 15);
}

void LayoutVideoFrames(MainForm& m, const Scale& s) {
    const float lefts[] = {0, 0, 342, 685};
    for (int k = 1; k <= 3; ++k) {
        plat::Image& frame = m.ImgKuang[k];
        frame.SetWidth(s.X(126));
        frame.SetHeight(s.Y(105));
        // The gap of 3 at the top is the same on every screen; only the sizes and the lefts are
        // scaled.
        frame.SetTop(3);
        frame.SetLeft(k == 1 ? 0 : s.X(lefts[k]));
        frame.SetVisible(false);
    }
    // The strips: first the sizes, then the places; a peer's strip starts where its frame ends.
    m.PicLocal[0].SetWidth(s.X(87));
    m.PicLocal[0].SetHeight(s.Y(17));
    for (int k = 1; k <= 3; ++k) {
        m.PicLocal[k].SetWidth(s.X(145));
        m.PicLocal[k].SetHeight(s.Y(17));
    }
    Place(m.PicLocal[0], s, 9, 742);
    for (int k = 1; k <= 3; ++k) {
        // Reads the frame's final left and width, so the frames must be laid out first: at full
        // scale frame 2 gives 342 + 126 = 468.
        m.PicLocal[k].SetLeft(m.ImgKuang[k].Left() + m.ImgKuang[k].Width());
        m.PicLocal[k].SetTop(s.Y(88));
    }
    for (int k = 0; k <= 3; ++k)
        m.PicLocal[k].SetVisible(false);
    for (int k = 1; k <= 3; ++k)
        m.ImgShow[k].SetVisible(false);
    for (int k = 1; k <= 3; ++k)
        m.vshow1[k].SetVisible(false);
    for (int k = 1; k <= 3; ++k) {
        VShowControl& display = m.vshow1[k];
        const plat::Image& frame = m.ImgKuang[k];
        display.DisplayOptionB = true;
        // The display sits 5 design units inside its frame on each side. At full scale frame 2
        // (342, 3, 126 x 105) gives a display at 347, 8 of 116 x 95.
        display.SetTop(frame.Top() + s.Y(5));
        display.SetLeft(frame.Left() + s.X(5));
        display.SetWidth(frame.Width() - s.X(10));
        display.SetHeight(frame.Height() - s.Y(10));
    }
}

void LayoutVideoIcons(MainForm& m, const Scale& s, bool small) {
    const float lefts[] = {104, 32, 390, 720};
    const float tops[] = {688, 80, 80, 80};
    for (int k = 1; k <= 3; ++k) {
        m.ImgShow[k].SetWidth(s.X(16));
        m.ImgShow[k].SetHeight(s.Y(14));
    }
    for (int k = 1; k <= 3; ++k)
        m.ImgShow[k].SetLeft(s.X(lefts[k]));
    for (int k = 1; k <= 3; ++k)
        m.ImgShow[k].SetTop(s.Y(tops[k]));
    Place(m.ImgShow[0], s, lefts[0], tops[0]);
    m.ImgShow[0].SetWidth(s.X(16));
    m.ImgShow[0].SetHeight(s.Y(14));

    for (int i = 1; i <= 15; ++i)
        m.ImCmd[i].SetMousePointer(m.ImCmd[0].MousePointer());
    // At full scale the ImCmd icons keep the places and sizes they already have.
    if (!small) return;
    for (int i = 0; i <= 15; ++i) {
        plat::Image& icon = m.ImCmd[i];
        icon.SetStretch(true);
        // Each value is read back and multiplied, so a second pass would shrink it again: a left
        // of 100 becomes 78.125, then about 61.
        icon.SetWidth(s.X(icon.Width()));
        icon.SetHeight(s.Y(icon.Height()));
        icon.SetLeft(s.X(icon.Left()));
        icon.SetTop(s.Y(icon.Top()));
    }
}

void LayoutButtons(Client& c, const Scale& s) {
    MainForm& m = c.main;
    for (int i = 1; i <= 8; ++i) {
        plat::Image& b = m.AnNiu.Load(i);
        b.SetVisible(true);
        b.ZOrder(0);
    }
    for (int i = 0; i <= 8; ++i) {
        c.win.ButtonDisabled[i] = 0;
        c.win.ButtonHover[i] = 0;
        plat::Image& b = m.AnNiu[i];
        b.SetWidth(s.X(i == 0 ? 50 : 60));
        b.SetHeight(s.Y(30));
        // The buttons take the size of their pictures.
        int entry = i < 3 ? 2 * i : 2 * i + 2;
        LoadGifResource(c, c.win.ButtonPictureIds[entry], "GIF", b);
    }
    // Must follow the loop above, which clears the flag of every button.
    c.win.ButtonDisabled[kStartButton] = -1;
    // Places button i relative to a button already placed, so the calls below must keep their
    // order. At full scale buttons 1 to 4 stand at 648, 718, 788 and 858, and 5 to 8 stand under
    // them, 32 lower.
    auto after = [&](int i, int from, float dx, float dy) {
        m.AnNiu[i].SetLeft(m.AnNiu[from].Left() + s.X(dx));
        m.AnNiu[i].SetTop(m.AnNiu[from].Top() + s.Y(dy));
    };
    Place(m.AnNiu[0], s, 573, 730);
    Place(m.AnNiu[1], s, 648, 699);
    after(2, 1, 70, 0);
    after(3, 2, 70, 0);
    after(4, 3, 70, 0);
    after(5, 1, 0, 32);
    after(6, 5, 70, 0);
    after(7, 6, 70, 0);
    after(8, 7, 70, 0);
}

// Loads the label members of sides 1 to 3, which LayoutSeatLabels then indexes; it must run first.
void LayoutSeatLabelMembers(Client& c, bool small) {
    MainForm& m = c.main;
    for (int side = 1; side <= 3; ++side) {
        m.Nid.Load(side);
        m.Cash.Load(side);
        m.Level.Load(side);
        m.Nid[side].SetVisible(true);
        m.Cash[side].SetVisible(true);
        m.Level[side].SetVisible(true);
        if (small) {
            m.Cash[side].SetFontSize(8);
            m.Level[side].SetFontSize(8);
            m.Level[0].SetFontSize(8);
        }
    }
}

void LayoutReadyMarks(MainForm& m, const Scale& s) {
    for (int side = 1; side <= 3; ++side)
        m.OK.Load(side);
    const float at[4][2] = {{460, 610}, {60, 280 + 50}, {460, 108}, {900, 280 + 50}};
    for (int side = 0; side <= 3; ++side)
        Place(m.OK[side], s, at[side][0], at[side][1]);
}

void LayoutKoupai(Client& c, const Scale& s) {
    MainForm& m = c.main;
    // No picture has these numbers: both loads fail and the images stay without a picture.
    LoadGifResource(c, c.win.KoupaiPictureIds[0], "GIF", m.imgKoupai[0]);
    LoadGifResource(c, c.win.KoupaiPictureIds[2], "GIF", m.imgKoupai[1]);
    Place(m.imgKoupai[0], s, 450, 500);
    // Follows the first image's actual width plus a scaled gap of 40: at full scale a width of 100
    // would put it at 590.
    m.imgKoupai[1].SetLeft(m.imgKoupai[0].Left() + m.imgKoupai[0].Width() + s.X(40));
    m.imgKoupai[1].SetTop(m.imgKoupai[0].Top());
}

}  // namespace

void LayoutTable(Client& c) {
    MainForm& m = c.main;
    const Scale s{c.win.ScreenScaleX, c.win.ScreenScaleY};
    const bool small = c.win.ScreenScaleX < 1.0f;

    LayoutHangingSign(m, s);
    LayoutHeads(m, s);
    LayoutVideoFrames(m, s);
    LayoutVideoIcons(m, s, small);
    LayoutButtons(c, s);
    LayoutSeatLabelMembers(c, small);
    LayoutSeatLabels(c);
    LayoutReadyMarks(m, s);
    m.Img_bg.SetVisible(false);
    LayoutKoupai(c, s);
    if (small) {
        // Scales the size Bank has now, while its place below comes from design values.
        m.Bank.SetWidth(s.X(m.Bank.Width()));
        m.Bank.SetHeight(s.Y(m.Bank.Height()));
    }
    Place(m.Bank, s, 699, 658);
    m.Bank.SetVisible(true);
    m.Bank.ZOrder(0);
}

void LayoutSeatLabels(Client& c) {
    MainForm& m = c.main;
    const Scale s{c.win.ScreenScaleX, c.win.ScreenScaleY};
    // Index 0 is the group at the bottom, 1 to 3 the groups along the top; the three labels of a
    // side share one left.
    const float lefts[] = {181, 165, 509, 852};
    const float nidTops[] = {700, 15, 15, 15};
    const float cashTops[] = {724, 40, 40, 40};
    const float levelTops[] = {744, 64, 64, 64};
    for (int side = 0; side <= 3; ++side) {
        m.Nid[side].SetTop(s.Y(nidTops[side]));
        m.Nid[side].SetLeft(s.X(lefts[side]));
        m.Cash[side].SetTop(s.Y(cashTops[side]));
        m.Cash[side].SetLeft(s.X(lefts[side]));
        m.Level[side].SetTop(s.Y(levelTops[side]));
        m.Level[side].SetLeft(s.X(lefts[side]));
    }
    m.Location.SetTop(s.Y(668));
    m.Location.SetLeft(s.X(760));
    // Both word images lie within the imgLocation area set below, which spans 654 to 693 in design
    // height.
    m.imgword1.Move(s.X(640), s.Y(659), s.X(57), s.Y(13));
    m.imgword2.Move(s.X(640), s.Y(675), s.X(57), s.Y(13));
    m.imgLocation.SetStretch(true);
    m.imgLocation.Move(s.X(632), s.Y(654), s.X(394), s.Y(39));
}
