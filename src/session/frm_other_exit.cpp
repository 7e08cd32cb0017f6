/*
 * Builds and shows a notice whose text the caller supplies, and handles its two buttons. OK resets
 * the client for the next table and hands the screen to the lobby. Cancel stops the game and marks
 * the table closed, but makes no call to the lobby, so the main window stays in front of the
 * player.
 */
#include "session/frm_other_exit.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "dispatch/dispatch_flags.h"
#include "session/leave.h"
#include "session/other_exit_notice.h"
#include "settlement/clear_settlement.h"
#include "table/hand_course.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/record_window_style.h"
#include "window/resources.h"

FrmOtherExit::FrmOtherExit(plat::App& app) : Form(app, "frmOtherExit") {
    SetCaption("退出");
    SetScaleMode(plat::ScaleMode::Pixels);
    Move(0, 0, 320 * plat::kTwipsPerPixel, 180 * plat::kTwipsPerPixel);
    SetPicture(StoredPicture("frmOtherExit", "Picture"));
    for (plat::Control* ctl : std::initializer_list<plat::Control*>{&Label1, &imgOK, &imgCancel})
        Add(*ctl);
    Label1.Move(31, 40, 259, 19);
    StyleDialogLabel(Label1, 14.25f, false, plat::Rgb(255, 255, 192));
    imgOK.Move(76, 124, 70, 29);
    imgOK.SetStretch(true);
    imgOK.SetPicture(StoredPicture("frmOtherExit", "imgOK"));
    imgOK.SetMousePointer(kPointerCustom);
    imgCancel.Move(180, 124, 70, 29);
    imgCancel.SetPicture(StoredPicture("frmOtherExit", "imgCancel"));
    imgCancel.SetMousePointer(kPointerCustom);
}

void ShowOtherExitNotice(Client& c, const std::string& text) {
    FrmOtherExit& f = c.frmOtherExit;
    f.Label1.SetCaption(text);
    // Topmost and centred over the main window before it is shown, so it does not first appear
    // elsewhere.
    f.SetTopmost(true);
    records::CentreOver(f, c.main);
    f.Show();
}

namespace frmOtherExit {

void Form_Load(Client& c) {
    FrmOtherExit& f = c.frmOtherExit;
    MakeDialogTranslucent(f);
    for (plat::Image* button : {&f.imgOK, &f.imgCancel}) {
        // Both buttons get the same size on each load; the height of 30 replaces the 29 given in
        // the constructor.
        button->SetWidth(70);
        button->SetHeight(30);
    }
}

void imgOK_Click(Client& c) {
    // What the server is told is the dispatcher's business, before the window is shown.
    ResetForNextTable(c, BunChoice::Clear);
    c.frmOtherExit.Unload();
    GiveScreenToLobby(c);
}

void imgCancel_Click(Client& c) {
    MarkTableClosed(c);
    StopGame(c);
    // The table is closed by now, so the connection watch is switched off as well.
    DisableSlot(c, SlotConnectionWatch);
    ClearMeatBunChoice(c);
    // Brings the main window back to its normal state if it was minimized or maximized.
    c.main.SetWindowState(plat::WindowState::Normal);
    c.frmOtherExit.Unload();
}

}  // namespace frmOtherExit
