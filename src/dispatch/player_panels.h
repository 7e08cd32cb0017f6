#pragma once
// The player information on the table (command 20): which view side a message describes, the
// props plug-in started or refused, the record decoded, the seat panel filled, the player
// registered with the plug-in, the ready mark, the table's rules and wealth, the reset when
// everybody is ready, and at the end of a seating series each player's voice.
#include "connection/packet_format.h"

struct Client;

// Command 20. Seat field 15 is the own information, 1, 2, 4 or 8 a seated player and 0 a player
// at the table before the seats are known. Only seat field 15 writes the own record; a message
// that finds no side (another seat field, no free side, or a seat bit while the own seat is not
// known) leaves the seat records alone and runs only the steps that concern the whole table.
void HandlePlayerInfo(Client& c, const MessageRecord& rec, const Packet& msg);
