#pragma once
// Waits on the loop's clock, and the clock itself as the table reads it.
#include <cstdint>
#include <string>

struct Client;

// Blocks the window thread; nothing runs meanwhile.
void SleepSeconds(Client& c, float s);
// Returns once more than s seconds have passed, letting other events run meanwhile.
void WaitSeconds(Client& c, float s);
// Returns once at least ms milliseconds have passed, letting other events run meanwhile.
void WaitMilliseconds(Client& c, int16_t ms);

// The local time of day as hour, minute and second without leading zeros: "9:5:30".
std::string ClockText(Client& c);
// Seconds of the loop's monotonic clock.
double MonotonicSeconds(Client& c);
