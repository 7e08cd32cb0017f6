#include "dispatch/special_tile.h"

#include "client/client.h"

void HandleSpecialTile(Client& c) {
    const MessageRecord& info = c.net.info;
    c.dispatch.WallShownTile = static_cast<int16_t>(info.value[3] & 0xFF);
    c.dispatch.SpecialTile = static_cast<int16_t>(info.value[2] & 0xFF);
}
