#pragma once
// Keys on the table picture.
#include <cstdint>

struct Client;

void Pic1_KeyDown(Client& c, int& keyCode, int shift);
