#pragma once
// Packets in tests, through the client's own codec: a server packet built field by field, and
// the client's packets decoded as they were encoded.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "connection/packet_format.h"

namespace test {

// A packet as the server sends it: the record's fields encoded, then the echo token, then any
// bytes set one by one (in the order they were set).
class PacketBuilder {
  public:
    explicit PacketBuilder(int16_t cmd);
    PacketBuilder& Seat(uint8_t seat);
    PacketBuilder& Values(std::array<int16_t, 4> values);
    PacketBuilder& Echo(uint8_t first, uint8_t second);
    PacketBuilder& Byte(int at, uint8_t value);
    // Bytes from `at` on.
    PacketBuilder& Bytes(int at, const std::vector<uint8_t>& bytes);
    // The chat text from byte 16, in GBK as the client writes it.
    PacketBuilder& ChatText(const std::string& utf8);
    // Text from `at` in GBK (single-byte characters as one byte each), without an ending zero.
    PacketBuilder& Gbk(int at, const std::string& utf8);
    // Numbers low byte first: 32-bit and 64-bit.
    PacketBuilder& Little32(int at, uint32_t value);
    PacketBuilder& Little64(int at, uint64_t value);

    Packet Build() const;
    operator Packet() const { return Build(); }
    // The packet as the bytes of an arrival.
    std::vector<uint8_t> Raw() const;

  private:
    MessageRecord rec_;
    EchoBytes echo_{};
    std::vector<std::pair<int, uint8_t>> bytes_;
};

inline PacketBuilder Cmd(int16_t cmd) {
    return PacketBuilder(cmd);
}

// The record exactly as the client's EncodeMessage wrote it: the whole command, seat and value
// words (the client itself reads a packet as a receiver does, DecodeMessage).
MessageRecord DecodeEncoded(const Packet& p);

// A packet the client sent, with its record read back as the client encoded it.
struct SentPacket {
    Packet bytes;
    MessageRecord rec;
    // The chat text, up to its first zero character.
    std::string ChatText() const;
};

// The packets with the given command (all of them without one), decoded.
std::vector<SentPacket> Decoded(const std::vector<Packet>& packets,
                                std::optional<int16_t> cmd = std::nullopt);

// The bytes of a packet, for splitting and merging arrivals.
std::vector<uint8_t> Bytes(const Packet& p);

}  // namespace test
