#pragma once
// The dispatcher of received commands.
#include "connection/packet_format.h"

struct Client;

// Acts on a received packet: its decoded record and its bytes. Each handler gets the record and
// the bytes it reads and changes neither; the props plug-in gets the commands that are its own
// whole, as a copy of its own. A run-time error inside restores the lobby window and ends the
// client.
void DispatchCommand(Client& c, const MessageRecord& rec, const Packet& msg);
