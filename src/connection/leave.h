#pragma once
// Leaving the table: telling the server and stopping the table's live parts, then resetting
// every per-table record and window.
#include "connection/message.h"

struct Client;

// The leave packet: command 16 with the own seat bit and nothing else.
Packet LeavePacket(const Client& c);
// Tells the server (when connected) and stops the scheduler, the timers, the video connections,
// the bubbles and the seat-change show. Does not close the socket.
void LeaveTable(Client& c);
// Resets every per-table record and window, closes the socket and minimises the window.
void ResetSession(Client& c);
// The last step of leaving by a dialog: the lobby window found, the window is minimised and the
// lobby restored; not found, the client ends.
void GiveScreenToLobby(Client& c);
