#include "dispatch/special_tile.h"

#include "client/client.h"
#include "table/hand_state.h"

void HandleSpecialTile(Client& c, const MessageRecord& rec) {
    c.hand.WallShownTile = static_cast<int16_t>(rec.value[3] & 0xFF);
    c.hand.SpecialTile = static_cast<int16_t>(rec.value[2] & 0xFF);
}
