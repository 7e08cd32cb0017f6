#include "dispatch/server_notice.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandleServerNotice(Client& c) {
    StandIn(c, "HandleServerNotice");
}
void HandlePlayerReady(Client& c) {
    StandIn(c, "HandlePlayerReady");
}
