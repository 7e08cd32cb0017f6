#pragma once
// The settlement messages of a hand (command 17): one row of the settlement table per message;
// the fourth starts the settlement, or hands the end of the hand to the props plug-in.
#include "connection/packet_format.h"

struct Client;

// Takes a received settlement message, its record and its bytes, as one side's settlement row.
void OnSettlementRow(Client& c, const MessageRecord& rec, const Packet& msg);
