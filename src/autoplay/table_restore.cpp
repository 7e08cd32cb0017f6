#include "autoplay/table_restore.h"

#include "client/client.h"

// These handlers come with a later part of the auto-play subsystem.
void HandleTableSnapshot(Client& c) {
    StandIn(c, "HandleTableSnapshot");
}
