#pragma once
// The server's answers to the log-in (command 18) and to the reconnect request (command 29).
#include "connection/packet_format.h"

struct Client;

// Command 18: resets the counters kept since log-in and starts the keep-alive; then welcomes
// the player, or tells the lobby and ends the client when the log-in is refused.
void HandleLoginReply(Client& c, const MessageRecord& rec, const Packet& msg);
// Command 29: resumes on the new connection, or tells the player and ends the client.
void HandleReconnectResult(Client& c, const Packet& msg);
