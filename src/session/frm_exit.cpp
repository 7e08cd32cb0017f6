/*
 * Builds the leave dialog, shows it centred over the main window and carries out the player's
 * answer. Confirming runs the whole departure, from the props through the table reset to the
 * lobby, while cancelling only unloads the dialog. The warning label depends on the hand state at
 * the time of showing, not on the constructor.
 */
#include "session/frm_exit.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "platform/net/winsock.h"
#include "props/prop_host.h"
#include "session/exit_dialog.h"
#include "session/leave.h"
#include "table/hand_state.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

constexpr plat::OleColor kLabelColor = plat::Rgb(255, 255, 192);

}  // namespace

FrmExit::FrmExit(plat::App& app) : Form(app, "frmExit") {
    SetCaption("退出");
    SetScaleMode(plat::ScaleMode::Pixels);
    Move(0, 0, 320 * plat::kTwipsPerPixel, 180 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("frmExit", "Picture"));
    for (plat::Control* ctl :
         std::initializer_list<plat::Control*>{&Label2, &Label1, &pbCloseMe, &pbCancel}) {
        Add(*ctl);
    }
    Label2.Move(32, 32, 265, 22);
    Label2.SetCaption("游戏正在进行，逃跑会扣分！");
    StyleDialogLabel(Label2, 14.25f, true, kLabelColor);
    Label1.Move(48, 64, 233, 22);
    Label1.SetCaption("您真的要退出吗？");
    StyleDialogLabel(Label1, 14.25f, true, kLabelColor);
    pbCloseMe.Move(48, 112, 70, 29);
    pbCloseMe.SetMousePointer(kPointerCustom);
    pbCancel.Move(184, 112, 70, 29);
    pbCancel.SetMousePointer(kPointerCustom);
}

void ShowExitDialog(Client& c) {
    FrmExit& e = c.frmExit;
    const MainForm& m = c.main;
    e.Load();
    // Centred on the main window: with widths 12000 and 4800 and a left edge of 600, the dialog's
    // left edge is 3600 + 600 = 4200.
    e.Move((m.Width() - e.Width()) / 2 + m.Left(), (m.Height() - e.Height()) / 2 + m.Top());
    e.Label2.SetVisible(IsOn(c.hand.GameRunning) && !Spectating(c));
    e.Show();
}

namespace frmExit {

void Form_Load(Client& c) {
    FrmExit& f = c.frmExit;
    MakeDialogTranslucent(f);
    LoadGifResource(c, c.win.DialogButtonPictureIds[0], "GIF", f.pbCloseMe);
    LoadGifResource(c, c.win.DialogButtonPictureIds[2], "GIF", f.pbCancel);
    f.Label2.SetVisible(IsOn(c.hand.GameRunning) && !Spectating(c));
    // Each load starts from the window's own face, as a freshly loaded window does.
    f.SetPicture(c.win.ShuffleShown != 0 ? plat::Picture() : StoredPicture("frmExit", "Picture"));
}

void pbCloseMe_Click(Client& c) {
    // The props get their call first, before the table is left and its state reset.
    c.props->BeforeLeaving();
    // Leaving the table needs a live connection. The connection watch is switched off and its
    // count cleared before that.
    if (c.main.Winsock1.State() == plat::Winsock::kConnected) {
        DisableSlot(c, SlotConnectionWatch);
        ResetTickCount(c, SlotConnectionWatch);
        LeaveTable(c);
    }
    // From here on the steps run with or without a connection, so a player whose link is down
    // still gets back to the lobby.
    ResetForNextTable(c, BunChoice::Clear);
    c.frmExit.Unload();
    GiveScreenToLobby(c);
}

void pbCancel_Click(Client& c) {
    c.frmExit.Unload();
}

}  // namespace frmExit
