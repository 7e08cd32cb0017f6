/*
 * Turns message records into packets and back, and reads or writes single fields at given offsets.
 * Words, longs and message values go high byte first; the readers with Little in their names and
 * the reconnect number go low byte first. The field readers take the offset as given, so a caller
 * must pass one that leaves the whole field inside the packet.
 */
#include "connection/codec.h"

#include <limits>

#include "platform/core/text.h"

namespace {

constexpr int16_t kSignedValueCommands[] = {CmdRevealTiles, CmdSettlement};
constexpr uint8_t kSeatBits = 15;

bool ValuesAreSigned(int16_t cmd) {
    for (int16_t c : kSignedValueCommands) {
        if (c == cmd) return true;
    }
    return false;
}

}  // namespace

// Only commands 0-255 come back unchanged: the high byte is written here, but DecodeMessage does
// not read it.
Packet EncodeMessage(const MessageRecord& rec) {
    Packet p{};
    auto cmd = static_cast<uint16_t>(rec.cmd);
    p[kCommandHighAt] = static_cast<uint8_t>(cmd >> 8);
    p[kCommandAt] = static_cast<uint8_t>(cmd & 255);
    p[kParam1At] = rec.param1;
    p[kSeatAt] = rec.seat;
    p[kParam2At] = rec.param2;
    for (int i = 0; i < kValueCount; ++i) {
        auto v = static_cast<uint16_t>(rec.value[i]);
        p[ValueAt(i)] = static_cast<uint8_t>(v >> 8);
        p[ValueAt(i) + 1] = static_cast<uint8_t>(v & 255);
    }
    return p;
}

MessageRecord DecodeMessage(const Packet& p) {
    MessageRecord rec;
    rec.cmd = p[kCommandAt];
    rec.param1 = p[kParam1At];
    rec.seat = p[kSeatAt] & kSeatBits;
    rec.param2 = p[kParam2At];
    // Value bytes FF FE read as -2 for a signed command and as 254 for another.
    bool whole = ValuesAreSigned(rec.cmd);
    for (int i = 0; i < kValueCount; ++i)
        rec.value[i] = whole ? ReadWord(p, ValueAt(i)) : p[ValueAt(i) + 1];
    return rec;
}

int16_t ReadWord(const Packet& p, int at) {
    return static_cast<int16_t>(static_cast<uint16_t>((p[at] << 8) | p[at + 1]));
}

uint32_t ReadLong(const Packet& p, int at) {
    return (static_cast<uint32_t>(p[at]) << 24) | (static_cast<uint32_t>(p[at + 1]) << 16) |
           (static_cast<uint32_t>(p[at + 2]) << 8) | p[at + 3];
}

std::string ReadByteText(const Packet& p, int at, int end) {
    std::string text;
    for (int i = at; i < end && p[i] != 0; ++i)
        text += plat::CharFromByte(p[i]);
    return text;
}

std::string ReadPairText(const Packet& p, int at, int end) {
    std::string text;
    // Both bytes of a pair must lie before end, so an odd last byte is left out.
    for (int i = at; i + 1 < end && p[i] != 0; i += 2)
        text += plat::GbkPairChar(p[i], p[i + 1]);
    return text;
}

std::string ReadMixedText(const Packet& p, int at, int end) {
    std::string text;
    for (int i = at; i < end && p[i] != 0;) {
        // A high byte in the field's last place has no partner and is read as a single byte, so
        // p[i + 1] stays inside the field.
        if (p[i] >= 0x80 && i + 1 < end) {
            text += plat::GbkPairChar(p[i], p[i + 1]);
            i += 2;
        } else {
            text += plat::GbkByteChar(p[i]);
            ++i;
        }
    }
    return text;
}

double ReadLittleAmount(const Packet& p, int at) {
    uint64_t v = 0;
    // Starts at the highest byte, the last one, and works down to the first; above 2^53 the double
    // may be rounded.
    for (int i = at + 7; i >= at; --i)
        v = (v << 8) | p[i];
    return static_cast<double>(v);
}

int32_t ReadLittleLong(const Packet& p, int at) {
    uint32_t v = 0;
    for (int i = at + 3; i >= at; --i)
        v = (v << 8) | p[i];
    auto n = static_cast<int32_t>(v);
    return n == std::numeric_limits<int32_t>::min() ? -std::numeric_limits<int32_t>::max() : n;
}

void StampEchoToken(Packet& p, const EchoBytes& token) {
    p[kEchoTokenAt] = token[0];
    p[kEchoTokenAt + 1] = token[1];
}

int32_t ReadReconnectId(const Packet& p) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | p[kReconnectIdAt + i];
    return static_cast<int32_t>(bits);
}

void WriteReconnectId(Packet& p, int32_t id) {
    auto bits = static_cast<uint32_t>(id);
    // Byte i takes bits 8i to 8i + 7: 0x01020304 is stored as 04 03 02 01, which ReadReconnectId
    // turns back.
    for (int i = 0; i < 4; ++i)
        p[kReconnectIdAt + i] = static_cast<uint8_t>((bits >> (8 * i)) & 255);
}

bool IsPluginPacket(const Packet& p) {
    uint32_t mark = ReadLong(p, kChatLengthAt);
    return mark == kPluginPacketMark || mark == kPluginPacketMarkShort;
}
