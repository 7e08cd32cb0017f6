#pragma once
// The link with the lobby window: found by its caption, told about the client's state, restored
// and minimised.
#include <cstdint>
#include <string>

#include "platform/core/errors.h"

struct Client;

constexpr int32_t LobbyMsgReconnect = 0x16;
constexpr int32_t LobbyMsgEntered = 0x303;
constexpr int32_t LobbyMsgIdle = 0x400;
constexpr int32_t LobbyMsgInGame = 1125;
constexpr int32_t LobbyMsgLoggingIn = 1126;
constexpr int32_t LobbyMsgHandStarted = 1127;

// Looks the lobby window up by its caption (LobbyWindow, 0 when it is gone) and returns it.
int32_t FindLobbyWindow(Client& c);
// Restores the lobby window; nothing when the caption is empty; ends the client when the window
// is gone.
void RestoreLobbyWindow(Client& c);
// Minimises the lobby window; nothing when the caption is empty (no lobby); ends the client when
// the window is gone.
void MinimizeLobbyWindow(Client& c);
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
// Posts msg to the lobby window when it exists.
void NotifyLobby(Client& c, int32_t msg);
// The last step of leaving the table: the lobby window found, the table window is minimised and
// the lobby restored; not found, the client ends.
void GiveScreenToLobby(Client& c);
