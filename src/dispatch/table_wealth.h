#pragma once
// The table's wealth figure, taken from the seats' wealth of the player information.
#include <cstdint>

struct Client;

// The smallest positive entry of SeatWealth, 0 when none is positive.
int32_t TableWealth(const Client& c);
