#include "dispatch/hand_end.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandleHandEnd(Client& c) {
    StandIn(c, "HandleHandEnd");
}
