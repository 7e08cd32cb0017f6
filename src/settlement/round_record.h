#pragma once
// Reading one hand back from the result history file info.wq into the result board.
#include <cstdint>

struct Client;

// Fills the result board with hand n (counted from 1) of the history: names, heads, the rows
// of every result list and the colours of the first four. n below 1 does nothing; every field
// that cannot be read keeps what it held.
void LoadRoundRecord(Client& c, int16_t n);
