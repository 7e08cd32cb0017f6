#include "dispatch/hand_start.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandleHandStart(Client& c) {
    StandIn(c, "HandleHandStart");
}
