#pragma once
// What the receive slot does with a packet between reading it and dispatching it: a roster name
// (command 3) is appended and a chat packet (command 19) is taken at once, before any handler
// sees the packet.
#include "connection/packet.h"
#include "connection/packet_format.h"

struct Client;

// The read-time steps of the packet just read.
void RunReadTimeSteps(Client& c, const MessageRecord& info, const Packet& msg);
// Reads the next packet out of the receive ring and runs its read-time steps: the receive slot's
// reading, which hands the packet on to the dispatch.
ReceivedPacket ReadNextPacket(Client& c);
