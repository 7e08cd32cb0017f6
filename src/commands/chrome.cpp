/*
 * Handles the mouse on the table window's title bar, background, bank button and imgKoupai
 * pictures. Clicks on the title buttons become commands of the button bar, so both ways of closing
 * or minimising share one path. Looks change on press, release and movement. The title buttons get
 * their plain look back when the pointer moves over the drag strip or the background, and the bank
 * when it moves over imgLocation.
 */
#include "commands/chrome.h"

#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "commands/button_bar.h"
#include "commands/settings_form.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/skin_frame.h"
#include "window/state.h"

namespace {

constexpr int32_t kScDragMove = 0xF012;  // move, as if the caption had been grabbed

}  // namespace

void ImgClose_Click(Client& c, int index) {
    if (index != 0) return;
    AnNiu_Click(c, 8);
}

void ImgMin_Click(Client& c, int index) {
    if (index != 0) return;
    AnNiu_Click(c, 4);
    // Command 4 minimises the window first and then hides pop-ups and runs the F1 handling;
    // setting the state again makes minimised the last state asked for.
    c.main.SetWindowState(plat::WindowState::Minimized);
}

void ImgClose_MouseDown(Client& c, int index, int) {
    if (index == 0) ShowTitleButtonLook(c.main.ImgClose, TitleButtonLook::Pressed);
}
void ImgMin_MouseDown(Client& c, int index, int) {
    if (index == 0) ShowTitleButtonLook(c.main.ImgMin, TitleButtonLook::Pressed);
}
void ImgClose_MouseUp(Client& c, int index, int) {
    // A release leaves the button highlighted, not plain; PutTitleButtonsBack restores the plain
    // look on a later move over the strip or the background.
    if (index == 0) ShowTitleButtonLook(c.main.ImgClose, TitleButtonLook::Highlighted);
}
void ImgMin_MouseUp(Client& c, int index, int) {
    if (index == 0) ShowTitleButtonLook(c.main.ImgMin, TitleButtonLook::Highlighted);
}
void ImgClose_MouseMove(Client& c, int index) {
    // Unlike the press and release handlers, the two move handlers pass the index on untested and
    // leave the choice to LightTitleButton.
    LightTitleButton(c, c.main.ImgClose, index);
}
void ImgMin_MouseMove(Client& c, int index) {
    LightTitleButton(c, c.main.ImgMin, index);
}

void LbMove_MouseDown(Client& c, int button) {
    if (button != plat::kLeftButton) return;
    // Hero and Score are centred over the main window only when they open, so a drag with them
    // open would leave them off centre.
    c.Talk.Hide();
    c.huifu.Hide();
    c.Score.Hide();
    c.Hero.Hide();
    c.VosSet.Hide();
    // Set before the move begins; LbMove_MouseMove puts the arrow back.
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
    LightBank(c);
}

void imgLocation_MouseMove(Client& c) {
    // No leave event is bound for the bank button, so movement over this neighbouring control ends
    // its highlight.
    UnlightBank(c);
}

void imgKoupai_MouseMove(Client& c, int index) {
    LightKoupai(c, index);
}

void BindChromeEvents(Client& c) {
    MainForm& m = c.main;
    // In these handlers i is the control's index in its array and b the mouse button. LbMove, Bank
    // and imgLocation leave the index out.
    plat::ControlEvents& close = m.ImgClose.Events();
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
    m.OnMouseMove = [&c](int, int, float, float) { Form_MouseMove(c); };
    m.Bank.Events().MouseMove = [&c](int, int, int, float, float) { Bank_MouseMove(c); };
    m.imgLocation.Events().MouseMove = [&c](int, int, int, float, float) {
        imgLocation_MouseMove(c);
    };
    m.imgKoupai.Events().MouseMove = [&c](int i, int, int, float, float) {
        imgKoupai_MouseMove(c, i);
    };
}
