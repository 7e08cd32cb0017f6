#pragma once
// The lobby's requests, which reach the client through the main window's procedure: the status
// query, the close request, the forced close and the reconnect request.
#include <cstdint>

struct Client;

// The main window's procedure while the client runs; every other message goes to the previous
// procedure.
int32_t LobbyWndProc(Client& c, int32_t hWnd, int32_t msg, int32_t wParam, int32_t lParam);
