#include "session/frm_reconnect.h"

#include <string>

#include "client/client.h"
#include "connection/app_title.h"
#include "connection/connect.h"
#include "connection/lobby_link.h"
#include "connection/state.h"
#include "platform/net/winsock.h"
#include "session/leave.h"
#include "session/reconnect.h"
#include "session/reconnect_window.h"
#include "window/dialog_style.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

constexpr int16_t kMaxAttempts = 16;
// The labels' colour on the dark face, as the other leave dialogs have it.
constexpr plat::OleColor kDialogText = plat::Rgb(255, 255, 192);

// A position of the window's design, given in pixels, in the window's twips.
constexpr float Tw(int px) {
    return static_cast<float>(px * plat::kTwipsPerPixel);
}

void ShowCountdown(FrmReconnect& f) {
    f.lbTime.SetCaption(std::to_string(f.ReconnectCountdown) + " 秒后自动重连");
}

// The countdown is over: the attempts start and the window hides.
void StartAttempts(FrmReconnect& f) {
    f.TimerReconnect.SetEnabled(false);
    f.ReconnectCountdown = 1;
    ShowCountdown(f);
    f.TimerCount.SetEnabled(true);
    f.Hide();
}

}  // namespace

FrmReconnect::FrmReconnect(plat::App& app)
    : Form(app, "frmReconnect"),
      TimerReconnect(*this, "TimerReconnect"),
      TimerCount(*this, "TimerCount") {
    SetScaleMode(plat::ScaleMode::Twips);
    Move(0, 0, Tw(277), Tw(200));
    SetPicture(StoredPicture("frmReconnect", "Picture"));
    for (plat::Control* ctl :
         std::initializer_list<plat::Control*>{&lbReconnect, &lbTime, &pbReconnect, &pbCancel}) {
        Add(*ctl);
    }
    lbReconnect.Move(Tw(8), Tw(40), Tw(261), Tw(22));
    lbReconnect.SetCaption("网络断开，需要重连吗？");
    StyleDialogLabel(lbReconnect, 14.25f, true, kDialogText);
    lbTime.Move(Tw(8), Tw(88), Tw(261), Tw(20));
    lbTime.SetCaption("30 秒后自动重连");
    StyleDialogLabel(lbTime, 12.0f, true, kDialogText);
    pbReconnect.Move(Tw(40), Tw(136), Tw(70), Tw(29));
    pbCancel.Move(Tw(168), Tw(136), Tw(70), Tw(29));
    TimerReconnect.SetInterval(1000);
    TimerCount.SetInterval(3000);
}

namespace frmReconnect {

void Form_Load(Client& c) {
    FrmReconnect& f = c.frmReconnect;
    MakeDialogTranslucent(f);
    LoadGifResource(c, c.win.DialogButtonPictureIds[0], "GIF", f.pbReconnect);
    LoadGifResource(c, c.win.DialogButtonPictureIds[2], "GIF", f.pbCancel);
    f.ReconnectAttempts = 0;
    f.ReconnectCountdown = 1;
    ShowCountdown(f);
    f.TimerReconnect.SetEnabled(true);
    f.TimerCount.SetEnabled(false);
}

void Form_Unload(Client& c) {
    // The timers belong to the window and stop with it.
    c.frmReconnect.TimerReconnect.SetEnabled(false);
    c.frmReconnect.TimerCount.SetEnabled(false);
}

void TimerReconnect_Timer(Client& c) {
    FrmReconnect& f = c.frmReconnect;
    --f.ReconnectCountdown;
    ShowCountdown(f);
    if (f.ReconnectCountdown < 1) StartAttempts(f);
}

void TimerCount_Timer(Client& c) {
    FrmReconnect& f = c.frmReconnect;
    // An attempt has succeeded once the server answers its request on the game connection; a
    // request that waits for its answer is given its time, and a connection still being made is
    // closed by the next attempt.
    switch (LatestAttemptOutcome(c)) {
        case AttemptOutcome::Succeeded:
            // The dispatcher takes the answer from here.
            f.TimerCount.SetEnabled(false);
            f.Unload();
            return;
        case AttemptOutcome::Pending:
            return;
        case AttemptOutcome::Failed:
            break;
    }
    if (f.ReconnectAttempts < kMaxAttempts) {
        ++f.ReconnectAttempts;
        ReconnectServer(c);
    } else {
        c.app.MessageBox("重连失败，请检查您的网络！", kAppTitle);
        EndWithLobbyRestored(c, "reconnecting failed", ExitStatus::ReconnectFailed);
    }
}

void pbReconnect_Click(Client& c) {
    StartAttempts(c.frmReconnect);
}

void pbCancel_Click(Client& c) {
    if (c.main.Winsock1.State() != plat::Winsock::kConnected) {
        c.main.SetWindowState(plat::WindowState::Minimized);
        RestoreLobbyWindow(c);
        ResetForNextTable(c);
    }
    c.frmReconnect.Unload();
}

}  // namespace frmReconnect
