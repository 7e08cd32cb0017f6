/*
 * Paints the window frame from pieces of one skin picture, lays out the title bar and switches the
 * title buttons between looks. DrawSkinFrame works from the window's current size, so it has to be
 * called again after a resize. Element 0 of each button array is the one shown, and a look is
 * changed by copying another element's picture into it; the TitleButtonsIdle flag limits that to
 * changes of state.
 */
#include "window/skin_frame.h"

#include <memory>
#include <optional>

#include "client/client.h"
#include "connection/flags.h"
#include "platform/render/canvas.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

// Adding a half before the cut rounds non-negative values to the nearest pixel: at 15 twips a
// pixel, 70 twips give 5.
int Px(float twips) {
    return static_cast<int>(twips / plat::kTwipsPerPixel + 0.5f);
}

}  // namespace

void DrawSkinFrame(Client& c) {
    MainForm& m = c.main;
    const float w = m.Width(), h = m.Height();
    // Paint the eight pieces of the skin onto the window's persistent surface, once the window
    // is first drawn.
    const plat::Picture skin = m.Skin.GetPicture();
    const int widthPx = m.WidthPx(), heightPx = m.HeightPx();
    // The captures are copies, so the deferred painting uses the size of this call even if the
    // window changes before it is drawn.
    m.SetPicture(plat::Picture::Deferred(
        widthPx, heightPx,
        [skin, w, h, widthPx, heightPx]() -> std::optional<plat::Bitmap> {
            plat::Bitmap surface(widthPx, heightPx, 0xFF000000u);
            const plat::Bitmap* pieces = skin.Get();
            if (!pieces) return surface;
            plat::render::Canvas canvas(surface);
            const plat::render::Rect all = canvas.Bounds();
            struct Piece {
                float dx, dy, dw, dh, sx, sy, sw, sh;
            };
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
                // Rounding both edges instead of the width makes neighbouring pieces meet on the
                // same pixel.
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
    close.SetLeft(m.Width() - close.Width() - 70);
    close.SetTop(25);
    ShowTitleButtonLook(m.ImgClose, TitleButtonLook::Plain);
    close.ZOrder(0);
    plat::Image& minimise = m.ImgMin[0];
    // Placed from the right inwards: the minimise button needs the close button's position, and
    // LbMove ends where the minimise button begins.
    minimise.SetLeft(close.Left() - minimise.Width() - 30);
    minimise.SetTop(25);
    ShowTitleButtonLook(m.ImgMin, TitleButtonLook::Plain);
    minimise.ZOrder(0);
    m.LbMove.Move(290, 0, minimise.Left() - 290, close.Height() + 50);
    m.lcaption.Move(300, 25);
    m.lcaption.SetForeColor(plat::Rgb(255, 255, 255));
}

void ShowTitleButtonLook(plat::ControlArray<plat::Image>& button, TitleButtonLook look) {
    button[0].SetPicture(button[static_cast<int>(look)].GetPicture());
}

void MarkTitleButtonsIdle(Client& c) {
    c.win.TitleButtonsIdle = On;
}

void LightTitleButton(Client& c, plat::ControlArray<plat::Image>& button, int index) {
    // Lighting needs the flag at -1, so a second button stays plain until PutTitleButtonsBack has
    // run.
    if (index != 0 || c.win.TitleButtonsIdle != -1) return;
    ShowTitleButtonLook(button, TitleButtonLook::Highlighted);
    c.win.TitleButtonsIdle = 0;
}

void PutTitleButtonsBack(Client& c) {
    // Zero means a button is lit; leaving early otherwise spares setting both pictures again on
    // repeated calls.
    if (c.win.TitleButtonsIdle != 0) return;
    c.win.TitleButtonsIdle = -1;
    ShowTitleButtonLook(c.main.ImgClose, TitleButtonLook::Plain);
    ShowTitleButtonLook(c.main.ImgMin, TitleButtonLook::Plain);
}
