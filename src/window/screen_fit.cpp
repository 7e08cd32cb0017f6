/*
 * Sizes the main window and its table surface from the screen, each axis on its own, then chooses
 * one pair of scales for both axes together. The layout code reads those scales, so this runs
 * before it.
 */
#include "window/layout.h"

#include "client/client.h"
#include "window/main_form.h"
#include "window/skin_frame.h"
#include "window/state.h"

void FitWindowToScreen(Client& c) {
    MainForm& m = c.main;
    int screenH = c.app.ScreenHeightTwips() / 15;
    int screenW = c.app.ScreenWidthTwips() / 15;
    if (screenH > 768) {
        // 11940 less the 420 of the frame is 11520 twips, or 768 pixels at 15 twips each; likewise
        // 15600 less 240 gives 1024 pixels across.
        m.SetHeight(11940);
        m.SetTop(0);
        DrawSkinFrame(c);
        m.Pic1.SetHeight(m.Height() - 420);
        m.Pic1.SetTop(300);
    } else {
        m.SetHeight(static_cast<float>(c.app.ScreenHeightTwips()));
        m.SetTop(0);
        m.Pic1.SetHeight(m.Height());
        m.Pic1.SetTop(0);
    }
    if (screenW > 1024) {
        m.SetWidth(15600);
        m.SetLeft(0);
        // Drawn again because the frame picture is fixed to the window size at the call.
        DrawSkinFrame(c);
        m.Pic1.SetWidth(m.Width() - 240);
        m.Pic1.SetLeft(120);
    } else {
        m.SetWidth(static_cast<float>(c.app.ScreenWidthTwips()));
        m.SetLeft(0);
        m.Pic1.SetWidth(m.Width());
        m.Pic1.SetLeft(0);
    }
    // The screen scale: below 1024 x 768 the small layout, an 800 x 600 design.
    if (screenH >= 768 && screenW >= 1024) {
        c.win.ScreenScaleX = 1.0f;
        c.win.ScreenScaleY = 1.0f;
    } else {
        // One short axis is enough: a 1280 x 720 screen gets the small layout too.
        c.win.ScreenScaleY = 600.0f / 768.0f;
        c.win.ScreenScaleX = 800.0f / 1024.0f;
        m.Pic1.SetPicture(m.Pic2.GetPicture());
        m.Pic1.ZOrder(1);
        m.Host.Move(6, 193 * c.win.ScreenScaleY);
        m.Zhuang.Move(45, 193 * c.win.ScreenScaleY);
        m.Sysmsg[0].SetFontSize(8);
        m.Sysmsg[1].SetFontSize(8);
    }
}
