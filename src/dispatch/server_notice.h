#pragma once
// A notice of the server that closes the table (command 22), and a named player ready (23).
#include "connection/packet_format.h"

struct Client;

// Command 22.
void HandleServerNotice(Client& c, const Packet& msg);
// Command 23.
void HandlePlayerReady(Client& c, const MessageRecord& rec, const Packet& msg);
