#pragma once
// The dispatcher of received commands.
#include "connection/packet_format.h"

struct Client;

// Acts on the decoded current message. A run-time error inside restores the lobby window and
// ends the client.
void DispatchCommand(Client& c, MessageRecord& rec);
