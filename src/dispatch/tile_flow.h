#pragma once
// The commands that move tiles during a hand: the deal (1), a discard (2), a draw (5), a claim
// (7), a flower replaced (8) and tiles of a seat made known (15). Each takes the received record
// and, where it reads the body, the packet's bytes.
#include "connection/packet_format.h"

struct Client;

// Command 1.
void HandleDealTiles(Client& c, const MessageRecord& rec);
// Command 2.
void HandleDiscard(Client& c, const MessageRecord& rec);
// Command 5.
void HandleDrawTile(Client& c, const MessageRecord& rec);
// Command 7: the flagged tiles in byte 17, the kind of a hu in bytes 13-15.
void HandleClaim(Client& c, const MessageRecord& rec, const Packet& msg);
// Command 8.
void HandleFlowerReplaced(Client& c, const Packet& msg);
// Command 15: the wall tiles made known from byte 16.
void HandleRevealTiles(Client& c, const MessageRecord& rec, const Packet& msg);
