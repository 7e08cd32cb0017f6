#pragma once
// The player-information pop-up over a seat's head.
#include <cstdint>

struct Client;

void Tou_MouseMove(Client& c, int16_t index, int button, int shift, float x, float y);
