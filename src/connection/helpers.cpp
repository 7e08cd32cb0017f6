/*
 * Seat-bit arithmetic, waits on the application's loop, text layout for lists and clock readings.
 * The yielding waits let other handlers run, so state read before one may have changed after it,
 * and they leave by exception when the program ended meanwhile. The blocking sleep does neither.
 */
#include "connection/helpers.h"

#include <cmath>
#include <cstdint>

#include "client/client.h"
#include "platform/errors.h"
#include "platform/text.h"

// Each halving drops the lowest bit: 8 goes 4, 2, 1 in three steps, giving 3.
uint8_t BitIndex(uint8_t b) {
    uint8_t n = 0;
    while (b >= 2) {
        b /= 2;
        ++n;
    }
    return n;
}

int16_t PowerOfTwo(int16_t n) {
    // 2^14 = 16384 is the largest power of two a signed 16-bit number holds.
    if (n > 14) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "PowerOfTwo overflow");
    int16_t r = 1;
    for (int16_t i = 1; i <= n; ++i)
        r = static_cast<int16_t>(r * 2);
    return r;
}

void CountUp(int16_t& counter) {
    if (counter == INT16_MAX) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "overflow");
    ++counter;
}

int RelativeSide(uint8_t ownSeatBit, uint8_t seatBit) {
    // Adding 4 keeps the difference positive for seat bits 1 to 8: own bit 1 and seat bit 8 give 0
    // + 4 - 3 = 1, the left side.
    return (BitIndex(ownSeatBit) + 4 - BitIndex(seatBit)) & 3;
}

void SleepSeconds(Client& c, float s) {
    // Written as a negation so that a NaN returns here too, as zero and negatives do.
    if (!(s > 0)) return;
    c.app.Loop().SleepBlocking(static_cast<plat::Millis>(std::lround(s * 1000.0)));
}

namespace {

// An event that ended the program during a wait ends the waiting handler too.
void UnwindIfEnded(Client& c) {
    if (c.app.Ended()) throw plat::ProgramEnded{c.app.ExitCode()};
}

}  // namespace

void WaitSeconds(Client& c, float s) {
    // "More than s seconds": the wait ends one millisecond after s has fully passed.
    double ms = s > 0 ? std::floor(static_cast<double>(s) * 1000.0) + 1 : 1;
    c.app.Loop().WaitYielding(static_cast<plat::Millis>(ms));
    UnwindIfEnded(c);
}

void WaitMilliseconds(Client& c, int16_t ms) {
    if (ms <= 0) {
        // Even a zero or negative wait gives pending events a turn.
        c.app.Loop().DoEvents();
    } else {
        c.app.Loop().WaitYielding(ms);
    }
    UnwindIfEnded(c);
}

bool IsSingleByteChar(const std::string& c) {
    if (c.empty()) throw plat::RuntimeError(plat::RuntimeError::kInvalidCall, "empty character");
    return plat::GbkCode(plat::LeftChars(c, 1)) < 256;
}

void AddWrappedText(plat::ListBox& list, const std::string& text, int16_t width) {
    std::vector<std::string> chars = plat::SplitChars(text);
    size_t n = 0;
    // The text ends at its first NUL character; nothing before it means no line is added.
    while (n < chars.size() && chars[n] != std::string(1, '\0'))
        ++n;
    if (n == 0) return;
    int columns = 0;
    std::string piece;
    for (size_t i = 0; i < n; ++i) {
        piece += chars[i];
        columns += IsSingleByteChar(chars[i]) ? 1 : 2;
        // The width is tested after the character is added: three double-byte characters at width
        // 3 make a piece of two (4 columns) and a piece of one.
        if (i == n - 1 || columns >= width) {
            list.AddItem(" " + piece);
            piece.clear();
            columns = 0;
        }
    }
}

std::string PadLeft(const std::string& s, int16_t n) {
    size_t len = plat::CharCount(s);
    // A negative n has to be caught before the cast, which would turn it into a huge length.
    if (n <= 0 || len >= static_cast<size_t>(n)) return s;
    return std::string(static_cast<size_t>(n) - len, ' ') + s;
}

int32_t TableWealth(const Client& c) {
    int32_t result = 0;
    for (int32_t w : c.dispatch.SeatWealth) {
        if (w <= 0) continue;
        // A result of 0 means no positive entry so far: 0, 500, 300 yields 500, then 300.
        if (result == 0 || w < result) result = w;
    }
    return result;
}

std::string ClockText(Client& c) {
    auto seconds = static_cast<int32_t>(c.app.Loop().SecondsSinceMidnight());
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

double MonotonicSeconds(Client& c) {
    return static_cast<double>(c.app.Loop().Now()) / 1000.0;
}

void ResetTickCount(Client& c, int slot) {
    NetState& n = c.net;
    if (slot < 0 || slot >= kTickSlots) return;
    n.TickCount[slot] = 0;
}
