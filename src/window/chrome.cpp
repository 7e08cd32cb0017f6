/*
 * Draws the main window's own frame and title bar and answers the mouse on them. DrawSkinFrame
 * lays out the skin, the two title buttons and the drag area, and BindChromeEvents routes the
 * controls' events to the handlers below. Highlights are kept as flags in c.win: moving onto a
 * button lights it, and moving onto the form or a neighbouring control puts it back. Clicks on the
 * title buttons are passed on to the command bar's AnNiu_Click.
 */
#include "window/chrome.h"

#include <memory>
#include <optional>

#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "platform/render/canvas.h"
#include "window/button_bar.h"
#include "window/hero_form.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/score_form.h"
#include "window/settings_form.h"
#include "window/state.h"

namespace {

constexpr int32_t kScDragMove = 0xF012;  // move, as if the caption had been grabbed
// Member 0 of each title-button array is the button on screen. Members 1 to 3 supply its pictures.
constexpr int kPlainLook = 1;
constexpr int kHighlightedLook = 2;
constexpr int kPressedLook = 3;

int Px(float twips) {
    // Adding a half before the cut rounds to the nearest pixel: at 15 twips a pixel, 120 twips
    // make 8 and 290 twips make 19.
    return static_cast<int>(twips / plat::kTwipsPerPixel + 0.5f);
}

// A title-bar button takes the picture held by member `look` of its array.
void TakeLook(plat::ControlArray<plat::Image>& button, int look) {
    button[0].SetPicture(button[look].GetPicture());
}

void PutTitleButtonsBack(Client& c) {
    // TitleButtonsIdle is -1 while both buttons are plain and 0 once one is lit. Mouse moves come
    // in streams, and this return spares setting the same pictures each time.
    if (c.win.TitleButtonsIdle != 0) return;
    c.win.TitleButtonsIdle = -1;
    TakeLook(c.main.ImgClose, kPlainLook);
    TakeLook(c.main.ImgMin, kPlainLook);
}

void TitleButtonMove(Client& c, plat::ControlArray<plat::Image>& button, int index) {
    // The one flag serves both buttons, so while one is lit the other does not light until
    // PutTitleButtonsBack has run.
    if (index != 0 || c.win.TitleButtonsIdle != -1) return;
    TakeLook(button, kHighlightedLook);
    c.win.TitleButtonsIdle = 0;
}

}  // namespace

void DrawSkinFrame(Client& c) {
    MainForm& m = c.main;
    const float w = m.Width(), h = m.Height();
    // Paint the eight pieces of the skin onto the window's persistent surface, once the window
    // is first drawn.
    const plat::Picture skin = m.Skin.GetPicture();
    const int widthPx = m.WidthPx(), heightPx = m.HeightPx();
    // The painter may run later, so the lambda takes the skin and the sizes by value and does not
    // depend on what the window has become by then.
    m.SetPicture(plat::Picture::Deferred(
        widthPx, heightPx,
        [skin, w, h, widthPx, heightPx]() -> std::optional<plat::Bitmap> {
            // Starts as opaque black. That is what remains in the middle, which no piece covers,
            // and everywhere if the skin has no bitmap.
            plat::Bitmap surface(widthPx, heightPx, 0xFF000000u);
            const plat::Bitmap* pieces = skin.Get();
            if (!pieces) return surface;
            plat::render::Canvas canvas(surface);
            const plat::render::Rect all = canvas.Bounds();
            struct Piece {
                float dx, dy, dw, dh, sx, sy, sw, sh;
            };
            // All in twips, destination first and then source. The corners keep their size while
            // the edges between them stretch: in a window 9000 wide, the top middle piece spreads
            // 120 twips of skin over 8760.
            const Piece layout[] = {
                {0, 0, 120, 300, 0, 0, 120, 300},
                {120, 0, w - 240, 300, 120, 0, 120, 300},
                {w - 120, 0, 120, 300, 570, 0, 120, 300},
                {0, 300, 120, h - 420, 0, 300, 120, 2880},
                {w - 120, 300, 120, h - 420, 570, 300, 120, 2880},
                {0, h - 120, 120, 120, 0, 3180, 120, 120},
                {120, h - 120, w - 240, 120, 120, 3180, 120, 120},
                {w - 120, h - 120, 120, 120, 570, 3180, 120, 120},
            };
            for (const Piece& p : layout) {
                // Both edges are rounded, not the width, so a piece ends on the very pixel where
                // its neighbour begins.
                plat::render::Rect dest{Px(p.dx), Px(p.dy), Px(p.dx + p.dw), Px(p.dy + p.dh)};
                canvas.StretchPart(*pieces, Px(p.sx), Px(p.sy), Px(p.sw), Px(p.sh), dest, all);
            }
            return surface;
        },
        "skin frame"));

    if (!m.Icon.Empty()) {
        m.ImgIcon.SetPicture(m.Icon);
        m.ImgIcon.SetStretch(true);
        m.ImgIcon.Move(50, 50, 240, 240);
    }
    plat::Image& close = m.ImgClose[0];
    // Each place builds on the one before: close from the window's width, minimise from close,
    // LbMove from minimise. With a width of 9000 and buttons 300 wide, close lands at 8630,
    // minimise at 8300, and LbMove spans 290 to 8300.
    close.SetLeft(m.Width() - close.Width() - 70);
    close.SetTop(25);
    TakeLook(m.ImgClose, kPlainLook);
    close.ZOrder(0);
    plat::Image& minimise = m.ImgMin[0];
    minimise.SetLeft(close.Left() - minimise.Width() - 30);
    minimise.SetTop(25);
    TakeLook(m.ImgMin, kPlainLook);
    minimise.ZOrder(0);
    m.LbMove.Move(290, 0, minimise.Left() - 290, close.Height() + 50);
    m.lcaption.Move(300, 25);
    m.lcaption.SetForeColor(plat::Rgb(255, 255, 255));
}

void ImgClose_Click(Client& c, int index) {
    if (index != 0) return;
    AnNiu_Click(c, 8);
}

void ImgMin_Click(Client& c, int index) {
    if (index != 0) return;
    AnNiu_Click(c, 4);
    c.main.SetWindowState(plat::WindowState::Minimized);
}

void ImgClose_MouseDown(Client& c, int index, int) {
    if (index == 0) TakeLook(c.main.ImgClose, kPressedLook);
}
void ImgMin_MouseDown(Client& c, int index, int) {
    if (index == 0) TakeLook(c.main.ImgMin, kPressedLook);
}
void ImgClose_MouseUp(Client& c, int index, int) {
    // Back to the highlighted look rather than the plain one, which follows when the pointer moves
    // onto the form or LbMove.
    if (index == 0) TakeLook(c.main.ImgClose, kHighlightedLook);
}
void ImgMin_MouseUp(Client& c, int index, int) {
    if (index == 0) TakeLook(c.main.ImgMin, kHighlightedLook);
}
void ImgClose_MouseMove(Client& c, int index) {
    TitleButtonMove(c, c.main.ImgClose, index);
}
void ImgMin_MouseMove(Client& c, int index) {
    TitleButtonMove(c, c.main.ImgMin, index);
}

void LbMove_MouseDown(Client& c, int button) {
    if (button != plat::kLeftButton) return;
    // These forms are separate from the main window and nothing here moves them along with it, so
    // they are hidden before the drag begins.
    c.Talk.Hide();
    c.huifu.Hide();
    c.Score.Hide();
    c.Hero.Hide();
    c.VosSet.Hide();
    // The arrow returns with the next LbMove_MouseMove.
    c.main.LbMove.SetMousePointer(kPointerSizeAll);
    // The system moves the window with the mouse until the button is released.
    c.main.Deliver(plat::kWmSysCommand, kScDragMove, 0);
}

void LbMove_MouseMove(Client& c) {
    PutTitleButtonsBack(c);
    c.main.LbMove.SetMousePointer(kPointerArrow);
}

void Form_MouseMove(Client& c) {
    PutTitleButtonsBack(c);
}

void Bank_MouseMove(Client& c) {
    // Loads the lit picture once on entry. Later moves over the bank stop here until UnlightBank
    // clears the flag.
    if (c.win.BankHover != 0) return;
    LoadGifResource(c, 451, "GIF", c.main.Bank);
    c.win.BankHover = -1;
}

// The bank gets no event when the pointer leaves it, so a move over imgLocation serves as the
// sign.
void imgLocation_MouseMove(Client& c) {
    UnlightBank(c);
}

void UnlightBank(Client& c) {
    if (c.win.BankHover == 0) return;
    c.win.BankHover = 0;
    LoadGifResource(c, 450, "GIF", c.main.Bank);
}

void UnlightKoupai(Client& c) {
    for (int index = 0; index <= 1; ++index) {
        // Only a lit picture is reloaded, so a call with nothing lit costs no loading.
        if (c.win.KoupaiHover[index] == 0) continue;
        LoadGifResource(c, c.win.KoupaiPictureIds[2 * index], "GIF", c.main.imgKoupai[index]);
        c.win.KoupaiHover[index] = 0;
    }
}

void imgKoupai_MouseMove(Client& c, int index) {
    // The range is tested before the flag is read, because the index goes straight into two-entry
    // lookups.
    if (index < 0 || index > 1 || c.win.KoupaiHover[index] != 0) return;
    LoadGifResource(c, c.win.KoupaiPictureIds[2 * index + 1], "GIF", c.main.imgKoupai[index]);
    c.win.KoupaiHover[index] = -1;
}

void BindChromeEvents(Client& c) {
    MainForm& m = c.main;
    plat::ControlEvents& close = m.ImgClose.Events();
    // The first argument is the index within the control array, and the handlers use it to ignore
    // members other than 0. The client is held by reference and must outlive these bindings.
    close.Click = [&c](int i) { ImgClose_Click(c, i); };
    close.MouseDown = [&c](int i, int b, int, float, float) { ImgClose_MouseDown(c, i, b); };
    close.MouseUp = [&c](int i, int b, int, float, float) { ImgClose_MouseUp(c, i, b); };
    close.MouseMove = [&c](int i, int, int, float, float) { ImgClose_MouseMove(c, i); };
    plat::ControlEvents& minimise = m.ImgMin.Events();
    minimise.Click = [&c](int i) { ImgMin_Click(c, i); };
    minimise.MouseDown = [&c](int i, int b, int, float, float) { ImgMin_MouseDown(c, i, b); };
    minimise.MouseUp = [&c](int i, int b, int, float, float) { ImgMin_MouseUp(c, i, b); };
    minimise.MouseMove = [&c](int i, int, int, float, float) { ImgMin_MouseMove(c, i); };
    m.LbMove.Events().MouseDown = [&c](int, int b, int, float, float) { LbMove_MouseDown(c, b); };
    m.LbMove.Events().MouseMove = [&c](int, int, int, float, float) { LbMove_MouseMove(c); };
    // Belongs to the form itself, so it has no index argument as the controls' events do.
    m.OnMouseMove = [&c](int, int, float, float) { Form_MouseMove(c); };
    m.Bank.Events().MouseMove = [&c](int, int, int, float, float) { Bank_MouseMove(c); };
    m.imgLocation.Events().MouseMove = [&c](int, int, int, float, float) {
        imgLocation_MouseMove(c);
    };
    m.imgKoupai.Events().MouseMove = [&c](int i, int, int, float, float) {
        imgKoupai_MouseMove(c, i);
    };
}
