#include "restore/table_restore.h"

#include "client/client.h"

// These handlers come with the restore of a running table.
void HandleTableReset(Client& c, const MessageRecord&, const Packet&) {
    StandIn(c, "HandleTableReset");
}
void HandleTableSnapshot(Client& c, const MessageRecord&, const Packet&) {
    StandIn(c, "HandleTableSnapshot");
}
