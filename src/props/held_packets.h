#pragma once
// The plug-in's packets that wait for the next hand: the send slot keeps two kinds of command 45
// back from a hand's end, and the next hand start sends them.
#include "connection/packet_format.h"

struct Client;

// True when the packet is kept back instead of being sent.
bool HoldBack(Client& c, const Packet& p);
// A hand ended: both kinds are held from now on, and nothing is kept yet.
void HoldUntilNextHand(Client& c);
// A hand starts: the kept packets whose hold has ended go out, and the first kind's hold ends.
void ReleaseHeldPackets(Client& c);
// A new log-in: no hold, nothing kept.
void ForgetHeldPackets(Client& c);
