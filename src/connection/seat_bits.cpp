/*
 * Turns one-hot seat bits into indexes by halving, and indexes into powers by doubling.
 */
#include "connection/seat_bits.h"

#include "platform/core/errors.h"

uint8_t BitIndex(uint8_t b) {
    uint8_t n = 0;
    while (b >= 2) {
        b /= 2;
        ++n;
    }
    return n;
}

int16_t PowerOfTwo(int16_t n) {
    // 2^15 = 32768 would not fit the int16_t result.
    if (n > 14) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "PowerOfTwo overflow");
    int16_t r = 1;
    for (int16_t i = 1; i <= n; ++i)
        r = static_cast<int16_t>(r * 2);
    return r;
}

int RelativeSide(uint8_t ownSeatBit, uint8_t seatBit) {
    // Adding 4 keeps the difference positive for seats 1 to 8: own 1, seat 8 gives (0 + 4 - 3) & 3
    // = 1.
    return (BitIndex(ownSeatBit) + 4 - BitIndex(seatBit)) & 3;
}
