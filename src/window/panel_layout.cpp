/*
 * Places the table's clock, claim buttons, message lines, chat box, bird and information panel,
 * and creates the tile and dice images. LayoutPanels reads the two screen scales once and hands
 * them to the helpers, so FitWindowToScreen and BuildPictureTables must have run before it.
 * Coordinates are written for the 1024 x 768 layout and multiplied by the scale, with small
 * corrections when the horizontal scale is below 1.
 */
#include "client/client.h"
#include "video/peer_video.h"
#include "window/layout.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// Everything hangs off WoQiu, which must already be in place. The small layout moves Time_Img, so
// the left of Number is worked out again: 48 * 0.78125 + 2 puts it 39.5 from the clock's edge.
void LayoutClock(MainForm& m, float sx, float sy, bool small) {
    m.Time_Img.SetLeft(m.WoQiu.Left() - 10 * sx);
    m.Time_Img.SetTop(m.WoQiu.Top() + m.WoQiu.Height() + 20 * sy);
    m.Time_Img.SetWidth(81 * sx);
    m.Time_Img.SetHeight(38 * sy);
    m.Number.SetLeft(m.Time_Img.Left() + 48 * sx);
    m.Number.SetTop(m.Time_Img.Top() + 5 * sy);
    m.Number.SetWidth(24 * sx);
    m.Number.SetHeight(24 * sy);
    if (small) {
        m.Time_Img.SetLeft(m.WoQiu.Left());
        m.Number.SetFontSize(12);
        m.Number.SetLeft(m.Time_Img.Left() + 48 * sx + 2);
    }
}

void LayoutClaimButtons(Client& c, float sx, float sy) {
    MainForm& m = c.main;
    m.Operation[0].SetTop(461 * sy);
    m.Operation[0].SetLeft(358 * sx);
    for (int i = 1; i <= 4; ++i)
        m.Operation.Load(i);
    // Element 0 gets its width in the first pass, before the later ones step by it: a width of 50
    // puts them at 358, 408, 458, 508 and 558 at full scale.
    for (int i = 0; i <= 4; ++i) {
        plat::Image& b = m.Operation[i];
        if (i > 0) {
            b.SetLeft(m.Operation[i - 1].Left() + m.Operation[0].Width());
            b.SetTop(m.Operation[0].Top());
        }
        b.SetWidth(50 * sx);
        b.SetHeight(71 * sy);
        // The table is read in steps of three, so button 3 takes entry 9, which is picture 153.
        LoadGifResource(c, c.win.ClaimButtonPictureIds[3 * i], "GIF", b);
        b.SetEnabled(false);
        b.SetVisible(false);
    }
}

void LayoutTilesAndDice(Client& c) {
    MainForm& m = c.main;
    for (int i = 1; i <= 143; ++i)
        m.MJ_Image.Load(i).ZOrder(0);
    // Raised last, element 0 ends in front of the other 143 tiles.
    m.MJ_Image[0].ZOrder(0);
    for (int i = 1; i <= 15; ++i)
        LoadGifResource(c, c.win.DicePictureIds[i], "GIF", m.SZ_Image.Load(i));
    LoadGifResource(c, c.win.DicePictureIds[0], "GIF", m.SZ_Image[0]);
}

void LayoutMessageLines(MainForm& m, float sx, float sy, bool small) {
    plat::ListBox& first = m.Sysmsg[0];
    plat::ListBox& second = m.Sysmsg[1];
    if (small) {
        first.SetHeight((26 * sy + 4) / 2);
        first.SetTop(696 * sy - 2);
    } else {
        first.SetHeight(13);
        first.SetTop(696);
    }
    // Copied from the first line, so this must follow the branch above; at full scale the two tops
    // are 696 and 709.
    second.SetHeight(first.Height());
    second.SetTop(first.Top() + first.Height());
    m.Lbchat.SetHeight(33 * sy);
    m.Lbchat.SetTop(694 * sy);
    first.SetWidth(281 * sx);
    first.SetLeft(312 * sx);
    second.SetWidth(first.Width());
    second.SetLeft(first.Left());
    m.Lbchat.SetWidth(25 * sx);
    m.Lbchat.SetLeft(594 * sx);
    first.SetVisible(true);
    second.SetVisible(true);
}

void LayoutInformationPanel(MainForm& m, float sx, float sy, bool small) {
    auto front = [](plat::Control& ctl) {
        ctl.ZOrder(0);
        ctl.SetVisible(false);
    };
    m.imgBeishu.SetLeft(6 * sx);
    // The small layout starts from a row four units higher: (562 - 310) * 0.78125 is about 196.9,
    // against 256 at full scale.
    m.imgBeishu.SetTop(small ? 562 * sy - 310 * sy : 566 * sy - 310 * sy);
    front(m.imgBeishu);
    m.lblDifen.SetLeft(small ? 58 * sx + 8 : 58 * sx);
    m.lblDifen.SetTop(small ? 564 * sy - 310 * sy : 567 * sy - 310 * sy);
    front(m.lblDifen);
    m.Imgwealth.SetLeft(6 * sx);
    m.Imgwealth.SetTop(608 * sy - 320 * sy);
    front(m.Imgwealth);
    m.lbwealth.SetLeft(small ? 58 * sx + 8 : 58 * sx);
    m.lbwealth.SetTop(616 * sy - 320 * sy);
    m.lbwealth.SetFontSize(18);
    front(m.lbwealth);
    float diceTop = small ? 536 * sy - 310 * sy - 4 : 540 * sy - 310 * sy;
    m.imgsezi[0].SetLeft(18 * sx);
    m.imgsezi[0].SetTop(diceTop);
    front(m.imgsezi[0]);
    m.imgsezi[1].SetLeft(small ? 50 * sx + 3 : 50 * sx);
    m.imgsezi[1].SetTop(diceTop);
    front(m.imgsezi[1]);
    const float tops[] = {280, 312, 344};
    for (int i = 0; i < 3; ++i) {
        m.lbfont[i].SetLeft(small ? 424 * sx - 10 : 424 * sx);
        m.lbfont[i].SetTop(tops[i] * sy);
        m.lbfont[i].SetVisible(false);
    }
    m.lblDifen.SetFontSize(18);
}

}  // namespace

void LayoutPanels(Client& c) {
    MainForm& m = c.main;
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    const bool small = sx < 1.0f;

    m.ZhiNan.SetVisible(false);
    LayoutClock(m, sx, sy, small);
    LayoutClaimButtons(c, sx, sy);
    LayoutTilesAndDice(c);
    LayoutMessageLines(m, sx, sy, small);
    m.DefaultFont.size = 10;
    m.Chat.SetVisible(true);
    m.Chat.SetHeight(18 * sy);
    m.Chat.SetWidth(244 * sx);
    m.Chat.SetLeft(318 * sx);
    m.Chat.SetTop(729 * sy);
    m.Bird.SetLeft(936 * sx);
    m.Bird.SetTop(680 * sy);
    m.Bird.SetWidth(82 * sx);
    m.Bird.SetHeight(80 * sy);
    m.Bird.ZOrder(0);
    m.Bird.SetVisible(true);
    m.WebBrowser1.SetVisible(false);
    // Taken from the bird's position, so the bird has to be placed first.
    m.WebBrowser1.SetLeft(m.Bird.Left() + 2);
    m.WebBrowser1.SetTop(m.Bird.Top() + 2);
    m.WebBrowser1.SetWidth(82 * sx);
    m.WebBrowser1.SetHeight(80 * sy);
    c.video->PanelsLaidOut();
    LayoutInformationPanel(m, sx, sy, small);
}
