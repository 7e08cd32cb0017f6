#pragma once
// The two kinds of command 16 that end the table for some of its players: a player's quit and
// the gold check. The seat field holds the seat bits of the players who stay. A watched table
// ends after either (the handler of command 16).
#include "connection/packet_format.h"

struct Client;

// A player quit: the own player's quit ends the client; another's closes the table with the
// other-player-left window and leaves it.
void ContinueQuit(Client& c, const MessageRecord& rec);
// Players lack the gold to go on: they are named; when the own player is among them the table
// is closed and left, otherwise the table waits for the server.
void ContinueGoldCheck(Client& c, const MessageRecord& rec, const Packet& msg);
