#include "connection/lobby_link.h"

#include "client/client.h"
#include "platform/core/text.h"
#include "platform/core/window_registry.h"

namespace {

int32_t FindLobby(Client& c) {
    return c.app.Registry().Find(c.net.LobbyCaption);
}

void SendSysCommand(Client& c, int32_t command, const char* what) {
    if (plat::Trim(c.net.LobbyCaption).empty()) return;
    int32_t h = FindLobby(c);
    if (h == 0 || !c.app.Registry().Send(h, plat::kWmSysCommand, command, 0)) {
        EndProgram(c, std::string("the lobby window is gone (") + what + ")", ExitStatus::Normal);
    }
}

}  // namespace

int32_t FindLobbyWindow(Client& c) {
    c.net.LobbyWindow = FindLobby(c);
    return c.net.LobbyWindow;
}

void RestoreLobbyWindow(Client& c) {
    SendSysCommand(c, plat::kScRestore, "restore");
}

void EndAfterRuntimeError(Client& c, const std::string& procedure, const plat::RuntimeError& e) {
    RestoreLobbyWindow(c);
    EndProgram(c, "run-time error in " + procedure + ": " + e.what(), ExitStatus::RuntimeError);
}

void MinimizeLobbyWindow(Client& c) {
    SendSysCommand(c, plat::kScMinimize, "minimise");
}

void NotifyLobby(Client& c, int32_t msg) {
    int32_t h = FindLobby(c);
    if (h != 0) c.app.Registry().Post(h, msg, 0, 0);
}

void GiveScreenToLobby(Client& c) {
    if (FindLobbyWindow(c) == 0)
        EndProgram(c, "left the table and the lobby window is gone", ExitStatus::Normal);
    c.main.SetWindowState(plat::WindowState::Minimized);
    RestoreLobbyWindow(c);
}
