#pragma once
// Whispering to a seat by clicking its head.
#include <cstdint>

struct Client;

void Tou_Click(Client& c, int16_t index);
