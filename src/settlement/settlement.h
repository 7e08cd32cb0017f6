#pragma once
// The settlement of a hand.

struct Client;

void ShowSettlement(Client& c);
