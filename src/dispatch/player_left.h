#pragma once
// A named player left the table (command 21).
#include "connection/packet_format.h"

struct Client;

// Command 21: the own account ends the client; another player's seat is emptied. Every seat bit
// is withdrawn until the next roster, and unless the continue question is pending the hand is
// over for the client and the ready countdown starts.
void HandlePlayerLeft(Client& c, const Packet& msg);
