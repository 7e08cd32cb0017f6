#include "dispatch/turn.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandleTurn(Client& c) {
    StandIn(c, "HandleTurn");
}
