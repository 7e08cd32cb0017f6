#include "dispatch/tile_flow.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandleDealTiles(Client& c) {
    StandIn(c, "HandleDealTiles");
}
void HandleDiscard(Client& c) {
    StandIn(c, "HandleDiscard");
}
void HandleDrawTile(Client& c) {
    StandIn(c, "HandleDrawTile");
}
void HandleClaim(Client& c) {
    StandIn(c, "HandleClaim");
}
void HandleFlowerReplaced(Client& c) {
    StandIn(c, "HandleFlowerReplaced");
}
void HandleRevealTiles(Client& c) {
    StandIn(c, "HandleRevealTiles");
}
