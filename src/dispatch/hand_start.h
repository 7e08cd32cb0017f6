#pragma once
// The start of a hand (command 4): the dealer, the dice, the wall and the hand's doubling.
#include "connection/packet_format.h"

struct Client;

// Command 4: the dealer's seat, the four dice in the values, the dice doubling in byte 18.
void HandleHandStart(Client& c, const MessageRecord& rec, const Packet& msg);
