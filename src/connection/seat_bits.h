#pragma once
// Seats and winds travel as one-hot bits 1, 2, 4, 8: their index, the bit of an index, and the
// side of the table a seat bit sits on as the own seat sees it.
#include <cstdint>

// Index of the highest set bit: 0 for 0 and 1, 1 for 2, 2 for 4, 3 for 8.
uint8_t BitIndex(uint8_t b);
// 2^n for n >= 1, 1 for n <= 0 (n up to 14).
int16_t PowerOfTwo(int16_t n);
// Relative side of a seat bit seen from the own seat bit: 0 own, 1 left, 2 top, 3 right.
int RelativeSide(uint8_t ownSeatBit, uint8_t seatBit);
