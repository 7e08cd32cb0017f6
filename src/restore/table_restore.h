#pragma once
// A running table restored from the server's snapshot: the table reset that comes first
// (command 41), then one message per seat (command 40). Each handler gets the received record
// and the packet's bytes.
#include "connection/packet_format.h"

struct Client;

// Command 41.
void HandleTableReset(Client& c, const MessageRecord& rec, const Packet& msg);
// Command 40; true when it was the fourth of its series, which makes the table live again.
bool HandleTableSnapshot(Client& c, const MessageRecord& rec, const Packet& msg);
