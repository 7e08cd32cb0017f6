#include "connection/waits.h"

#include <cmath>

#include "client/client.h"
#include "platform/core/errors.h"

void SleepSeconds(Client& c, float s) {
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
        c.app.Loop().DoEvents();
    } else {
        c.app.Loop().WaitYielding(ms);
    }
    UnwindIfEnded(c);
}

std::string ClockText(Client& c) {
    auto seconds = static_cast<int32_t>(c.app.Loop().SecondsSinceMidnight());
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

double MonotonicSeconds(Client& c) {
    return static_cast<double>(c.app.Loop().Now()) / 1000.0;
}
