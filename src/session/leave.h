#pragma once
// Leaving the table: telling the server and stopping the table's live parts, then resetting
// every per-table record and window.
#include "connection/packet_format.h"

struct Client;

// The leave packet: command 16 with the own seat bit and nothing else.
Packet LeavePacket(const Client& c);
// Tells the server (when connected) and stops the scheduler, the timers, the video connections,
// the bubbles and the seat-change show. Does not close the socket.
void LeaveTable(Client& c);
// Resets every per-table record and window, closes the socket and minimises the window.
void ResetSession(Client& c);
// Whether the leave dialogs forget the bun animation of the last hand before the table view is
// drawn again.
enum class BunChoice { Keep, Clear };
// What every way out of a table ends with: the session reset, then the seats and the table view
// of a new table, with the hand's reset still to come.
void ResetForNextTable(Client& c, BunChoice bun = BunChoice::Keep);
