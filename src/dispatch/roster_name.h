#pragma once
// The roster names of command 3, taken as soon as the packet is read, before dispatch.
#include "connection/packet_format.h"

struct Client;

// Appends the name in the packet (bytes 16-31) to the roster entry of the record's seat.
void AppendRosterName(Client& c, const MessageRecord& rec, const Packet& msg);
