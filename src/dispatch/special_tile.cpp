#include "dispatch/special_tile.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandleSpecialTile(Client& c) {
    StandIn(c, "HandleSpecialTile");
}
void HandleTableReset(Client& c) {
    StandIn(c, "HandleTableReset");
}
