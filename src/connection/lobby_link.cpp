#include "connection/lobby_link.h"

#include <cstring>
#include <exception>

#include "client/client.h"
#include "connection/state.h"
#include "platform/core/text.h"
#include "platform/core/window_registry.h"
#include "platform/ui/form.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using Outcome = plat::WindowRegistry::Lookup::Outcome;

bool NoLobbyCaption(const Client& c) {
    return plat::Trim(c.net.LobbyCaption).empty();
}

// Sends the lobby window a system command; the client ends when the window is gone. A window
// that cannot be reached now (the registry unreadable, or no connection to be had) is left
// as it is: the next command tries again.
void SendSysCommand(Client& c, int32_t command, const char* what) {
    if (NoLobbyCaption(c)) return;
    const auto gone = [&] {
        EndProgram(c, std::string("the lobby window is gone (") + what + ")", ExitStatus::Normal);
    };
    if (FindLobbyWindow(c) == LobbyLookup::Gone) gone();
    const int32_t h = c.net.LobbyWindow;
    if (h != 0 && c.app.Registry().Send(h, plat::kWmSysCommand, command, 0)) return;
    // Not reached: the window went since the look-up, or it could not be reached for now.
    if (FindLobbyWindow(c) == LobbyLookup::Gone) gone();
    c.app.Trace(std::string("lobby window not reached (") + what + ")");
}

}  // namespace

LobbyLookup FindLobbyWindow(Client& c) {
    const plat::WindowRegistry::Lookup found = c.app.Registry().Find(c.net.LobbyCaption);
    const bool unreadBefore = c.net.lobbyLookupUnread;
    c.net.lobbyLookupUnread = found.outcome == Outcome::Unreadable;
    switch (found.outcome) {
        case Outcome::Found:
            c.net.LobbyWindow = found.handle;
            return LobbyLookup::Found;
        case Outcome::NoSuchWindow:
            c.net.LobbyWindow = 0;
            return LobbyLookup::Gone;
        case Outcome::Unreadable:
            break;
    }
    // Once while it lasts: the connection watch looks at every tick.
    if (!unreadBefore) {
        c.app.Trace("lobby window not looked up, " + std::string(std::strerror(found.error)) +
                    ": " + found.unread.string());
    }
    return LobbyLookup::Unknown;
}

void RestoreLobbyWindow(Client& c) {
    SendSysCommand(c, plat::kScRestore, "restore");
}

void EndWithLobbyRestored(Client& c, const std::string& reason, ExitStatus status) {
    try {
        if (!NoLobbyCaption(c) && FindLobbyWindow(c) != LobbyLookup::Gone &&
            c.net.LobbyWindow != 0) {
            c.app.Registry().Send(c.net.LobbyWindow, plat::kWmSysCommand, plat::kScRestore, 0);
        }
    } catch (const std::exception&) {
        // A failure of the restore itself (no memory left, say) does not stand in for the end's.
    }
    EndProgram(c, reason, status);
}

void EndAfterRuntimeError(Client& c, const std::string& procedure, const plat::RuntimeError& e) {
    EndWithLobbyRestored(c, "run-time error in " + procedure + ": " + e.what(),
                         ExitStatus::RuntimeError);
}

void MinimizeLobbyWindow(Client& c) {
    SendSysCommand(c, plat::kScMinimize, "minimise");
}

void NotifyLobby(Client& c, int32_t msg) {
    if (FindLobbyWindow(c) != LobbyLookup::Gone && c.net.LobbyWindow != 0)
        c.app.Registry().Post(c.net.LobbyWindow, msg, 0, 0);
}

void GiveScreenToLobby(Client& c) {
    if (FindLobbyWindow(c) == LobbyLookup::Gone)
        EndProgram(c, "left the table and the lobby window is gone", ExitStatus::Normal);
    c.main.SetWindowState(plat::WindowState::Minimized);
    RestoreLobbyWindow(c);
}
