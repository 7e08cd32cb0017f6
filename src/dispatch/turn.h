#pragma once
// A seat's turn and, for the own seat, the actions offered (command 6).
#include "connection/packet_format.h"

struct Client;

// Command 6: the seat whose turn it is, the offer in value 0, the seconds in byte 100.
void HandleTurn(Client& c, const MessageRecord& rec, const Packet& msg);
// The five claim buttons (ting, peng, gang, hu, pass) idle and disabled; hidden as well when
// `hide` is set.
void IdleClaimButtons(Client& c, bool hide);
