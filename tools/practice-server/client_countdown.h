#pragma once
// How long the client counts before it answers by itself, which the table's deadlines follow: the
// server makes the player's default move only once the client's own countdown has run out and its
// answer has had time to arrive, so that a client playing by its countdown is never answered for.
//
// The client counts a countdown of n seconds in its 50 ms tick: one step when at least a second
// has passed since the step before, n steps down to 0 and one more that answers. The first step
// comes within a second of the start (another seat's countdown may have stepped just before), so
// the answer comes at most n + 1 steps after the start. A step is the first tick a second after
// the last one, and each tick is armed again only once the work of the one before is done, so on
// a busy machine the client's seconds run long.
#include <algorithm>

#include "engine/tiles.h"
#include "platform/core/loop.h"

namespace practice {

// One step of the client's countdown as the server allows for it: a second and a tenth.
constexpr plat::Millis kClientStepMs = 1100;
// What the server allows beyond the client's countdown: the answer leaves with the client's next
// ticks and crosses the network.
constexpr plat::Millis kGraceMs = 2000;
// The client's ready countdown, in the ready round before the first hand and after each hand.
constexpr int kClientReadySeconds = 15;

// The countdown default that the welcome tells the client (four bits of its byte).
constexpr int CountdownDefault(int turnSeconds) {
    return std::clamp(turnSeconds, 0, 15);
}

// How long the client may count a countdown of `seconds` before it answers.
constexpr plat::Millis CountdownMs(int seconds) {
    return (seconds + 1) * kClientStepMs;
}

// How long the client may count its own turn (a turn of its own or a claim offer) of
// `turnSeconds`: below 2 it counts 8. Where a gang is offered, the gang button that finds no
// single gang to make puts the countdown back to half the countdown default, as late as its last
// step, and the steps go on from there.
constexpr plat::Millis OwnTurnMs(int turnSeconds, ActionMask offered) {
    const int counted = turnSeconds < 2 ? 8 : turnSeconds;
    const bool gang = Has(offered, Action::Gang) || Has(offered, Action::ConcealedGang) ||
                      Has(offered, Action::AddedGang);
    return CountdownMs(counted + (gang ? CountdownDefault(turnSeconds) / 2 : 0));
}

}  // namespace practice
