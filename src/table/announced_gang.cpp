#include "table/announced_gang.h"

#include "client/client.h"

void ApplyGang(Client& c, const AnnouncedClaim&) {
    StandIn(c, "ApplyGang");
}
