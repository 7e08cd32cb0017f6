#pragma once
// The 272-byte packet of the game connection and the record the program fills from it and
// encodes into it.
#include <array>
#include <cstdint>

constexpr int kPacketSize = 272;
using Packet = std::array<uint8_t, kPacketSize>;

// What every sender fills and what ReadPacket produces.
struct MessageRecord {
    int16_t cmd = 0;
    uint8_t param1 = 0;
    uint8_t seat = 0;
    uint8_t param2 = 0;
    std::array<int16_t, 4> value{};
};
