#pragma once
// The hand's special tiles (command 14).
#include "connection/packet_format.h"

struct Client;

// Command 14.
void HandleSpecialTile(Client& c, const MessageRecord& rec);
