#include "restore/spectator.h"

#include "client/client.h"

// The spectator mode comes with the restore of a running table.
void SpectatorDrawTiles(Client& c, uint8_t, int16_t, const plat::CheckedArray<int16_t, 4>&) {
    StandIn(c, "SpectatorDrawTiles");
}
void SpectatorDiscard(Client& c, uint8_t, int16_t, int16_t) {
    StandIn(c, "SpectatorDiscard");
}
void SpectatorClaim(Client& c, int16_t, uint8_t, const plat::CheckedArray<int16_t, 3>&) {
    StandIn(c, "SpectatorClaim");
}
void FillSpectatorTable(Client& c) {
    StandIn(c, "FillSpectatorTable");
}
