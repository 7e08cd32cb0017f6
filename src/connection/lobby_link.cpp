#include "connection/lobby_link.h"

#include "client/client.h"
#include "connection/leave.h"
#include "connection/packet.h"
#include "connection/socks5.h"
#include "platform/text.h"
#include "platform/window_registry.h"
#include "table/table_reset.h"
#include "window/pictures.h"

namespace {

int32_t FindLobby(Client& c) {
    return c.app.Registry().Find(c.net.LobbyCaption);
}

void SendSysCommand(Client& c, int32_t command, const char* what) {
    if (plat::Trim(c.net.LobbyCaption).empty()) return;
    int32_t h = FindLobby(c);
    if (h == 0 || !c.app.Registry().Send(h, plat::kWmSysCommand, command, 0)) {
        EndProgram(c, std::string("the lobby window is gone (") + what + ")");
    }
}

}  // namespace

void RestoreLobbyWindow(Client& c) {
    SendSysCommand(c, plat::kScRestore, "restore");
}

void MinimizeLobbyWindow(Client& c) {
    SendSysCommand(c, plat::kScMinimize, "minimise");
}

void NotifyLobby(Client& c, int32_t msg) {
    int32_t h = FindLobby(c);
    if (h != 0) c.app.Registry().Post(h, msg, 0, 0);
}

namespace {

bool IsOn(int16_t flag) {
    return flag != 0;
}

// Steps 3 and 4 of a close request: tell the server when connected, then reset the session.
void CloseTable(Client& c) {
    if (c.main.Winsock1.State() == plat::Winsock::kConnected) {
        c.net.TickFlag[5] = 0;
        c.net.TickCount[5] = 0;
        LeaveTable(c);
    }
    ResetSession(c);
}

void StatusQuery(Client& c) {
    if (FindLobby(c) == 0) return;
    NotifyLobby(c, IsOn(c.dispatch.GameRunning) ? LobbyMsgInGame : LobbyMsgIdle);
}

void CloseRequest(Client& c) {
    if (FindLobby(c) == 0) return;
    if (IsOn(c.net.LoginPending)) {
        NotifyLobby(c, LobbyMsgLoggingIn);
        return;
    }
    if (IsOn(c.dispatch.GameRunning)) {
        NotifyLobby(c, LobbyMsgInGame);
        return;
    }
    CloseTable(c);
    ClearTable(c);
    NotifyLobby(c, LobbyMsgIdle);
}

void ReconnectRequest(Client& c) {
    NetState& n = c.net;
    MainForm& m = c.main;
    n.StreamMode = -1;
    n.LoginPending = -1;
    // Whatever a reconnect attempt made of it, the next packet on the new connection is a
    // log-in again, in both modes.
    switch (n.ConnectMode) {
        case 0:
            ResetRings(c);
            m.Winsock1.SetRemoteHost(n.ServerHost);
            m.Winsock1.SetRemotePort(n.ServerPort);
            if (m.Winsock1.State() != plat::Winsock::kClosed) m.Winsock1.Close();
            m.Winsock1.Connect();
            n.LoginPacket[3] = 18;
            m.TimerBong.SetEnabled(true);
            n.TickFlag[2] = -1;
            n.TickCount[2] = 0;
            break;
        case 5:
            n.TickFlag[2] = 0;
            n.LoginPacket[3] = 18;
            ProxyConnect(c);
            break;
        default:
            break;
    }
    c.win.ButtonDisabled[2] = 0;
    if (m.AnNiu.Exists(2)) LoadGifResource(c, c.win.ButtonPictureIds[4], "GIF", m.AnNiu[2]);
    m.Time_Img.SetVisible(false);
    m.Number.SetVisible(false);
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
            if (c.net.OldWndProc) return c.net.OldWndProc(hWnd, msg, wParam, lParam);
            return 0;
    }
}
