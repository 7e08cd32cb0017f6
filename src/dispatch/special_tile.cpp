#include "dispatch/special_tile.h"

#include "client/client.h"
#include "dispatch/state.h"

void HandleSpecialTile(Client& c, const MessageRecord& rec) {
    c.dispatch.WallShownTile = static_cast<int16_t>(rec.value[3] & 0xFF);
    c.dispatch.SpecialTile = static_cast<int16_t>(rec.value[2] & 0xFF);
}
