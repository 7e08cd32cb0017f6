#pragma once
// The props protocol of the practice table, shared by the practice server and the practice
// plug-in: what they tell each other in commands 44, 45 and 46 through the client, which carries
// these packets whole. Only standard headers, so that both sides can include it.
//
// Every packet is the game's 272-byte packet: the command in byte 3, the seat bit in byte 6,
// four 16-bit values big-endian from byte 8, the body from byte 16.
//
// Command 44, server to plug-in, at each hand end before command 46: the hand's chests, one
// record of 8 bytes per seat index 0-3 (seat bit 1, 2, 4, 8) from byte 16: a 1 when the seat
// won a chest, the chest's gold (32 bits, low byte first), an item code and its count.
// Command 46, server to plug-in, right after: the chest data is complete.
// Command 45, both ways, its kind in value 0:
// - 1032, plug-in to server: the own chest was opened (values 1-3: its gold, item, count). The
//   client holds it back from the hand end until the next hand starts.
//   1033, the answer: values 1-3 the chest's gold, item and count as the server booked them;
//   the player's coins (64 bits, low byte first) in the body.
// - 3088, plug-in to server, between hands: use one item, its code in value 1. The client holds
//   it back until the next hand starts. 3089, the answer: value 1 the code, value 2 how many are
//   left, value 3 1 when one was used, 0 when there was none.
// - 2056, plug-in to server: the bank's contents. 2057, the answer: the player's coins (64 bits,
//   low byte first) in the body, then one count byte per item code 1-3.
#include <array>
#include <cstdint>
#include <string>

namespace practice_props {

using Bytes = std::array<uint8_t, 272>;

constexpr int kCommandAt = 3;
constexpr int kSeatAt = 6;
constexpr int kValuesAt = 8;
constexpr int kBodyAt = 16;

constexpr uint8_t kChestData = 44;
constexpr uint8_t kPropAction = 45;
constexpr uint8_t kScoreReady = 46;

constexpr int16_t kChestOpened = 1032;
constexpr int16_t kChestBooked = 1033;
constexpr int16_t kUseItem = 3088;
constexpr int16_t kItemUsed = 3089;
constexpr int16_t kBankQuery = 2056;
constexpr int16_t kBankContents = 2057;

constexpr int kSeats = 4;
constexpr int kChestRecordBytes = 8;
constexpr int kItemCodes = 3;  // 1 幸运符, 2 喇叭, 3 鲜花

inline const char* ItemName(int code) {
    static const char* const kNames[] = {"幸运符", "喇叭", "鲜花"};
    return code >= 1 && code <= kItemCodes ? kNames[code - 1] : "";
}

struct ChestRecord {
    bool won = false;
    uint32_t gold = 0;
    uint8_t item = 0;  // 0 none
    uint8_t count = 0;
};

inline int16_t Value(const Bytes& p, int i) {
    return static_cast<int16_t>((p[kValuesAt + 2 * i] << 8) | p[kValuesAt + 2 * i + 1]);
}
inline void SetValue(Bytes& p, int i, int16_t v) {
    p[kValuesAt + 2 * i] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    p[kValuesAt + 2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
}
inline uint64_t Little(const Bytes& p, int at, int count) {
    uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = v * 256 + p[at + i];
    return v;
}
inline void PutLittle(Bytes& p, int at, uint64_t v, int count) {
    for (int i = 0; i < count; ++i)
        p[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// A packet of a command with its four values.
inline Bytes Message(uint8_t command, uint8_t seatBit, std::array<int16_t, 4> values) {
    Bytes p{};
    p[kCommandAt] = command;
    p[kSeatAt] = seatBit;
    for (int i = 0; i < 4; ++i)
        SetValue(p, i, values[i]);
    return p;
}

inline ChestRecord ReadChest(const Bytes& p, int seatIndex) {
    const int at = kBodyAt + kChestRecordBytes * seatIndex;
    ChestRecord r;
    r.won = p[at] == 1;
    r.gold = static_cast<uint32_t>(Little(p, at + 1, 4));
    r.item = p[at + 5];
    r.count = p[at + 6];
    return r;
}
inline void WriteChest(Bytes& p, int seatIndex, const ChestRecord& r) {
    const int at = kBodyAt + kChestRecordBytes * seatIndex;
    p[at] = r.won ? 1 : 0;
    PutLittle(p, at + 1, r.gold, 4);
    p[at + 5] = r.item;
    p[at + 6] = r.count;
}

}  // namespace practice_props
