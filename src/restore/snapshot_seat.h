#pragma once
// One seat of a table snapshot (command 40) laid on the table: its 中 flowers and face-up special
// tiles in the flower area, its melds face up along its hand row, its concealed tiles standing
// face down. Each tile takes the next restore image of the wall.
#include <cstdint>

#include "connection/packet_format.h"
#include "platform/core/checked_array.h"

struct Client;

// A seat's tiles as the snapshot lists them: the open ones (flowers, special tiles, melds) and
// the concealed ones, tile codes in message order.
struct SnapshotTiles {
    plat::CheckedArray<int16_t, 24> open{};
    int open_count = 0;
    plat::CheckedArray<int16_t, 14> hand{};
    int hand_count = 0;
};

// Sorts the 24 tile words of a snapshot body into its two lists; a fifteenth concealed word and
// any word of another tag are left out.
SnapshotTiles ReadSnapshotTiles(const Packet& msg);
// Lays the seat of view side 0-3.
void LaySnapshotSeat(Client& c, int side, SnapshotTiles tiles);
