/*
 * Builds packets in layers and reads them back word by word. The setters only collect a record, an
 * echo token and a list of single bytes; Build() puts them together in that order, so single bytes
 * can overwrite anything encoded before them. In the other direction, Decoded() pairs each packet
 * with the record read straight from its positions.
 */
#include "support/packets.h"

#include "chat/chat_packet.h"
#include "connection/codec.h"
#include "platform/core/text.h"

namespace test {

PacketBuilder::PacketBuilder(int16_t cmd) {
    rec_.cmd = cmd;
}

PacketBuilder& PacketBuilder::Seat(uint8_t seat) {
    rec_.seat = seat;
    return *this;
}

PacketBuilder& PacketBuilder::Values(std::array<int16_t, 4> values) {
    for (int i = 0; i < kValueCount; ++i)
        rec_.value[i] = values[static_cast<size_t>(i)];
    return *this;
}

PacketBuilder& PacketBuilder::Echo(uint8_t first, uint8_t second) {
    echo_ = {first, second};
    return *this;
}

PacketBuilder& PacketBuilder::Byte(int at, uint8_t value) {
    bytes_.emplace_back(at, value);
    return *this;
}

PacketBuilder& PacketBuilder::Bytes(int at, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes)
        bytes_.emplace_back(at++, b);
    return *this;
}

PacketBuilder& PacketBuilder::ChatText(const std::string& utf8) {
    // The text is encoded into a scratch packet and only its bytes up to the first zero are taken
    // over, so nothing else that EncodeChatText leaves in the packet reaches the one being built.
    Packet text{};
    EncodeChatText(text, utf8);
    for (int i = kChatTextAt; i < kChatTextEnd && text[i] != 0; ++i)
        bytes_.emplace_back(i, text[i]);
    return *this;
}

PacketBuilder& PacketBuilder::Gbk(int at, const std::string& utf8) {
    return Bytes(at, plat::Utf8ToGbk(utf8));
}

PacketBuilder& PacketBuilder::Little32(int at, uint32_t value) {
    // 0x01020304 at 20 puts 04, 03, 02 and 01 at 20 to 23.
    for (int i = 0; i < 4; ++i)
        bytes_.emplace_back(at + i, static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

PacketBuilder& PacketBuilder::Little64(int at, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        bytes_.emplace_back(at + i, static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

// Changes nothing in the builder, so it can be called again after further setters.
Packet PacketBuilder::Build() const {
    Packet p = EncodeMessage(rec_);
    StampEchoToken(p, echo_);
    // Of two bytes set at one place the later wins: Byte(5, 1) and then Byte(5, 2) leave 2.
    // Positions are not checked against the packet's size.
    for (auto [at, value] : bytes_)
        p[at] = value;
    return p;
}

std::vector<uint8_t> PacketBuilder::Raw() const {
    // The qualifier is needed, as the member Bytes hides the free function here.
    return test::Bytes(Build());
}

std::string SentPacket::ChatText() const {
    std::string text = DecodeChatText(bytes);
    // Without a zero character find gives npos, and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

MessageRecord DecodeEncoded(const Packet& p) {
    MessageRecord rec;
    rec.cmd = ReadWord(p, kCommandHighAt);
    rec.param1 = p[kParam1At];
    rec.seat = p[kSeatAt];
    rec.param2 = p[kParam2At];
    for (int i = 0; i < kValueCount; ++i)
        rec.value[i] = ReadWord(p, ValueAt(i));
    return rec;
}

std::vector<SentPacket> Decoded(const std::vector<Packet>& packets, std::optional<int16_t> cmd) {
    std::vector<SentPacket> out;
    for (const Packet& p : packets) {
        SentPacket s{p, DecodeEncoded(p)};
        if (!cmd || s.rec.cmd == *cmd) out.push_back(s);
    }
    return out;
}

std::vector<uint8_t> Bytes(const Packet& p) {
    return std::vector<uint8_t>(p.begin(), p.end());
}

}  // namespace test
