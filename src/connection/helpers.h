#pragma once
// Small procedures used throughout the client: seat bits, waits, wrapped text, padding and the
// table's wealth figure.
#include <cstdint>
#include <string>

#include "platform/controls.h"

struct Client;

// A flag that the system stores as a 16-bit number: -1 on, 0 off; any non-zero value reads as on.
constexpr int16_t On = -1;
constexpr bool IsOn(int16_t flag) {
    return flag != 0;
}

// Index of the highest set bit: 0 for 0 and 1, 1 for 2, 2 for 4, 3 for 8.
uint8_t BitIndex(uint8_t b);
// 2^n for n >= 1, 1 for n <= 0 (n up to 14).
int16_t PowerOfTwo(int16_t n);
// Raises a 16-bit counter by one; past 32767 it is a run-time error (overflow).
void CountUp(int16_t& counter);
// Relative side of a seat bit seen from the own seat bit: 0 own, 1 left, 2 top, 3 right.
int RelativeSide(uint8_t ownSeatBit, uint8_t seatBit);

// Blocks the window thread; nothing runs meanwhile.
void SleepSeconds(Client& c, float s);
// Returns once more than s seconds have passed, letting other events run meanwhile.
void WaitSeconds(Client& c, float s);
// Returns once at least ms milliseconds have passed, letting other events run meanwhile.
void WaitMilliseconds(Client& c, int16_t ms);

// Adds text to the list in pieces of at most width display columns (a double-byte character
// counts two; one that crosses the limit stays in its piece), each with a space before it.
void AddWrappedText(plat::ListBox& list, const std::string& text, int16_t width);
// Whether the first character of c has a one-byte code in the GBK code page.
bool IsSingleByteChar(const std::string& c);
// s preceded by spaces up to n characters.
std::string PadLeft(const std::string& s, int16_t n);
// The smallest positive entry of SeatWealth, 0 when none is positive.
int32_t TableWealth(const Client& c);

// The local time of day as hour, minute and second without leading zeros: "9:5:30".
std::string ClockText(Client& c);

// Seconds of the loop's monotonic clock.
double MonotonicSeconds(Client& c);
// Sets the tick counter of a scheduler slot to 0. The two countdown slots are paced by the clock
// alone: their second marks are set only by their own runs.
void ResetTickCount(Client& c, int slot);
