#pragma once
// The break between hands (command 16): the continue question, the next dealer, a player's
// quit and the gold check.
#include "connection/packet_format.h"

struct Client;

// Command 16: the kind in value(3): 0 the continue question, 1 a player's quit, 2 the next
// dealer, any other value the gold check.
void HandleContinue(Client& c, const MessageRecord& rec, const Packet& msg);
