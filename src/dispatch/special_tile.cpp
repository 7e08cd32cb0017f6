/*
 * Cuts values 2 and 3 to their low bytes, 0 to 255, before announcing them.
 */
#include "dispatch/special_tile.h"

#include "client/client.h"
#include "table/hand_course.h"

void HandleSpecialTile(Client& c, const MessageRecord& rec) {
    AnnounceSpecialTile(c, static_cast<int16_t>(rec.value[2] & 0xFF),
                        static_cast<int16_t>(rec.value[3] & 0xFF));
}
