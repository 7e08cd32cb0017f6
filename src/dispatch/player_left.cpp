#include "dispatch/player_left.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandlePlayerLeft(Client& c) {
    StandIn(c, "HandlePlayerLeft");
}
