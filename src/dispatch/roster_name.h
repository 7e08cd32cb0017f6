#pragma once
// The roster names of command 3, taken as soon as the packet is read, before dispatch.

struct Client;

// Appends the name in the current packet to the roster entry of the packet's seat.
void AppendRosterName(Client& c);
