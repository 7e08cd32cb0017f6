#pragma once
// The roster (command 3): the four players of a table, one message per seat, and the seating
// series that the four player-information messages after it complete.
#include "connection/packet_format.h"

struct Client;

// Command 3 (its record and bytes): starts a fresh history of hands and opens the seating series; the fourth message
// assigns the seat bits and account names of the four sides.
void HandleSeatName(Client& c, const MessageRecord& rec, const Packet& msg);
// The end of the seating series: the seat-wind draw, the compass and the result buttons.
void EndSeatingSeries(Client& c);
