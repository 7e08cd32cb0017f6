#pragma once
// The move made for the player when the action countdown runs out.

struct Client;

void TimeoutMove(Client& c);
