#include "connection/lobby_link.h"

#include "client/client.h"
#include "platform/text.h"
#include "platform/window_registry.h"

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

int32_t LobbyWndProc(Client& c, int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam) {
    // The lobby's requests come with the lobby link; until then every message takes the
    // window's own path.
    if (c.net.OldWndProc) return c.net.OldWndProc(hWnd, msg, wParam, lParam);
    return 0;
}
