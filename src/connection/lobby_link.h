#pragma once
// The link with the lobby window: found by its caption, told about the client's state, restored
// and minimised; its messages reach the client through the main window's procedure.
#include <cstdint>

struct Client;

constexpr int32_t LobbyMsgReconnect = 0x16;
constexpr int32_t LobbyMsgEntered = 0x303;
constexpr int32_t LobbyMsgIdle = 0x400;
constexpr int32_t LobbyMsgInGame = 1125;
constexpr int32_t LobbyMsgLoggingIn = 1126;
constexpr int32_t LobbyMsgHandStarted = 1127;

// Restores the lobby window; nothing when the caption is empty; ends the client when the window
// is gone.
void RestoreLobbyWindow(Client& c);
// Minimises the lobby window; nothing when the caption is empty (no lobby); ends the client when
// the window is gone.
void MinimizeLobbyWindow(Client& c);
// Posts msg to the lobby window when it exists.
void NotifyLobby(Client& c, int32_t msg);
// The main window's procedure while the client runs: the lobby's status query, close request,
// forced close and reconnect request; every other message goes to the previous procedure.
int32_t LobbyWndProc(Client& c, int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);
