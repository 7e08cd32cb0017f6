#include "session/lobby_requests.h"

#include "client/client.h"
#include "connection/connect.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "connection/socks5.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "platform/net/winsock.h"
#include "session/leave.h"
#include "session/state.h"
#include "table/countdown.h"
#include "table/hand_course.h"
#include "table/hand_state.h"
#include "table/table_reset.h"
#include "window/button_looks.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// ButtonPictureIds entry of the start button's face at a new table.
constexpr int kStartFace = 4;

// Tells the server when connected, then resets the session.
void CloseTable(Client& c) {
    if (c.main.Winsock1.State() == plat::Winsock::kConnected) {
        DisableSlot(c, SlotConnectionWatch);
        ResetTickCount(c, SlotConnectionWatch);
        LeaveTable(c);
    }
    ResetSession(c);
}

void StatusQuery(Client& c) {
    if (FindLobbyWindow(c) == LobbyLookup::Gone) return;
    NotifyLobby(c, IsOn(c.hand.GameRunning) ? LobbyMsgInGame : LobbyMsgIdle);
}

void CloseRequest(Client& c) {
    if (FindLobbyWindow(c) == LobbyLookup::Gone) return;
    if (IsOn(c.net.LoginPending)) {
        NotifyLobby(c, LobbyMsgLoggingIn);
        return;
    }
    if (IsOn(c.hand.GameRunning)) {
        NotifyLobby(c, LobbyMsgInGame);
        return;
    }
    CloseTable(c);
    ClearTable(c);
    NotifyLobby(c, LobbyMsgIdle);
}

void ReconnectRequest(Client& c) {
    MainForm& m = c.main;
    ConnectForLogin(c);
    EnableButton(c, kStartButton, true);
    if (m.AnNiu.Exists(2))
        LoadGifResource(c, c.win.ButtonPictureIds[kStartFace], "GIF", m.AnNiu[2]);
    HideCountdownClock(c);
    // A hand in play is over for this client: the countdown whose clock goes makes no move for
    // it on the new connection, and the table it leaves on screen is reset by whatever seats the
    // player next (the ready round of a hand, or the restore of a running one).
    DisableSlot(c, SlotActionCountdown);
    AwaitTableReset(c);
}

}  // namespace

int32_t LobbyWndProc(Client& c, int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    switch (msg) {
        case LobbyMsgInGame:
            StatusQuery(c);
            return 0;
        case LobbyMsgEntered:
            CloseRequest(c);
            return 0;
        case LobbyMsgIdle:
            CloseTable(c);
            return 0;
        case LobbyMsgReconnect:
            ReconnectRequest(c);
            return 0;
        default:
            if (c.session.OldWndProc) return c.session.OldWndProc(hWnd, msg, wParam, lParam);
            return 0;
    }
}
