#pragma once
// The end of a hand: each seat's coin result (command 9).
#include "connection/packet_format.h"

struct Client;

// Command 9.
void HandleHandEnd(Client& c, const MessageRecord& rec, const Packet& msg);
