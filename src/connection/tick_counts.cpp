#include "connection/tick_counts.h"

#include "client/client.h"
#include "connection/state.h"

void ResetTickCount(Client& c, int slot) {
    NetState& n = c.net;
    if (slot < 0 || slot >= kTickSlots) return;
    n.TickCount[slot] = 0;
}
