#pragma once
// The link with the lobby window: found by its caption, told about the client's state, restored
// and minimised.
#include <cstdint>
#include <string>

#include "client/exit_status.h"
#include "platform/core/errors.h"

struct Client;

constexpr int32_t LobbyMsgReconnect = 0x16;
constexpr int32_t LobbyMsgEntered = 0x303;
constexpr int32_t LobbyMsgIdle = 0x400;
constexpr int32_t LobbyMsgInGame = 1125;
constexpr int32_t LobbyMsgLoggingIn = 1126;
constexpr int32_t LobbyMsgHandStarted = 1127;

// What a look-up of the lobby window came to.
enum class LobbyLookup {
    Found,  // LobbyWindow is the lobby's window
    Gone,   // the window registry, read whole, holds no window of the lobby's caption
    // The registry could not be read (the trace says why, once while it lasts): LobbyWindow
    // keeps the window last found (0 when none was), and the next look-up tries again. The
    // lobby is not gone.
    Unknown,
};
// Looks the lobby window up by its caption into LobbyWindow (0 when it is gone).
LobbyLookup FindLobbyWindow(Client& c);
// Restores the lobby window; nothing when the caption is empty; ends the client when the window
// is gone.
void RestoreLobbyWindow(Client& c);
// Minimises the lobby window; nothing when the caption is empty (no lobby); ends the client when
// the window is gone.
void MinimizeLobbyWindow(Client& c);
// An end of the client's own kind after a failure: the lobby window is restored first when it
// can be found, as best it can be, and the client ends with the failure's status and reason
// whatever the restore met (the lobby gone, the registry unreadable, a failure of its own).
[[noreturn]] void EndWithLobbyRestored(Client& c, const std::string& reason, ExitStatus status);
// The handler of the guarded game procedures: a run-time error restores the lobby window and
// ends the client.
[[noreturn]] void EndAfterRuntimeError(Client& c, const std::string& procedure,
                                       const plat::RuntimeError& e);
// Runs a guarded procedure's body under that handler.
template <class Body>
void RunGuarded(Client& c, const char* procedure, Body&& body) {
    try {
        body();
    } catch (const plat::RuntimeError& e) {
        EndAfterRuntimeError(c, procedure, e);
    }
}
// Posts msg to the lobby window unless it is gone.
void NotifyLobby(Client& c, int32_t msg);
// The last step of leaving the table: unless the lobby window is gone, the table window is
// minimised and the lobby restored; gone, the client ends.
void GiveScreenToLobby(Client& c);
