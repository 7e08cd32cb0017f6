// The packet codec on its own, without a client: records encoded into bytes, bytes decoded as a
// receiver reads them and as they were written, and the fields of single commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_packet.h"
#include "connection/codec.h"
#include "support/packets.h"

namespace {

// A packet whose bytes are zero but those given, as (offset, byte) pairs.
Packet PacketOf(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    // The braces zero the whole packet, so an offset left out means zero. If an offset is given
    // twice, the later pair wins.
    Packet p{};
    for (auto [at, b] : bytes)
        p[at] = b;
    return p;
}

// The arguments follow the order of the bytes in the packet: param1 at 5, the seat at 6, param2 at
// 7. All three have the same type, so swapping two of them compiles without complaint.
MessageRecord Record(int16_t cmd, uint8_t param1, uint8_t seat, uint8_t param2,
                     std::array<int16_t, 4> values) {
    MessageRecord r;
    r.cmd = cmd;
    r.param1 = param1;
    r.seat = seat;
    r.param2 = param2;
    for (int i = 0; i < 4; ++i)
        r.value[i] = values[static_cast<size_t>(i)];
    return r;
}

// EXPECT rather than ASSERT, so one failing record reports each field that differs, with the name
// of its case.
void ExpectRecord(const MessageRecord& got, const MessageRecord& want, const char* what) {
    EXPECT_EQ(got.cmd, want.cmd) << what;
    EXPECT_EQ(got.param1, want.param1) << what;
    EXPECT_EQ(got.seat, want.seat) << what;
    EXPECT_EQ(got.param2, want.param2) << what;
    EXPECT_EQ(got.value, want.value) << what;
}

struct EncodeCase {
    const char* what;
    MessageRecord rec;
    Packet bytes;
};

// The command fills bytes 2 and 3, the four value words bytes 8 to 15. Command 300 is 1 * 256 +
// 44, so byte 2 holds 1 and byte 3 holds 44. The value -32768 is 0x8000, which leaves byte 13 zero
// and out of the list. A 256 in the last word sets byte 14 alone, which would show two swapped
// bytes at once.
TEST(Codec, EncodingWritesTheHeaderAndValueWordsHighByteFirst) {
    const EncodeCase cases[] = {
        {"an empty record", Record(0, 0, 0, 0, {0, 0, 0, 0}), Packet{}},
        {"the keep-alive of seat 4", Record(24, 0, 4, 0, {0, 0, 0, 0}),
         PacketOf({{3, 24}, {6, 4}})},
        {"a command above 255 and every field", Record(300, 5, 4, 6, {1, -1, -32768, 32767}),
         PacketOf({{2, 1},
                   {3, 44},
                   {5, 5},
                   {6, 4},
                   {7, 6},
                   {9, 1},
                   {10, 0xFF},
                   {11, 0xFF},
                   {12, 0x80},
                   {14, 0x7F},
                   {15, 0xFF}})},
        {"a negative command", Record(-2, 0, 0, 0, {0, 0, 0, 0}), PacketOf({{2, 0xFF}, {3, 0xFE}})},
        {"a value of 256", Record(16, 0, 8, 0, {0, 0, 0, 256}),
         PacketOf({{3, 16}, {6, 8}, {14, 1}})},
    };
    // DecodeMessage would not serve for the way back: it drops the high byte of the command, so
    // 300 would return as 44, and for most of these commands it would cut the values to their low
    // byte.
    for (const EncodeCase& k : cases) {
        EXPECT_EQ(EncodeMessage(k.rec), k.bytes) << k.what;
        // Read back as written, as the tests read what the client sent, the record comes back
        // whole.
        ExpectRecord(test::DecodeEncoded(k.bytes), k.rec, k.what);
    }
}

// The record is what decoding must give, which need not be what the sender encoded.
struct DecodeCase {
    const char* what;
    Packet bytes;
    MessageRecord rec;
};

// Decoding loses information on purpose, so it is no inverse of EncodeMessage. The word FF 38 is
// 65336 unsigned and, as a signed 16-bit number, 65336 - 65536 = -200. Commands 15 and 17 keep
// that, while command 2 keeps 0x38 = 56. A seat byte of 0x21 loses its upper half and becomes 1.
TEST(Codec, DecodingReadsWhatAReceiverKeeps) {
    const DecodeCase cases[] = {
        {"a value word FF 38 of command 15 is signed", PacketOf({{3, 15}, {8, 0xFF}, {9, 0x38}}),
         Record(15, 0, 0, 0, {-200, 0, 0, 0})},
        {"the same of command 17", PacketOf({{3, 17}, {8, 0xFF}, {9, 0x38}}),
         Record(17, 0, 0, 0, {-200, 0, 0, 0})},
        {"any other command keeps the low byte", PacketOf({{3, 2}, {8, 0xFF}, {9, 0x38}}),
         Record(2, 0, 0, 0, {56, 0, 0, 0})},
        {"the seat keeps its low four bits", PacketOf({{3, 16}, {6, 0x21}}),
         Record(16, 0, 1, 0, {0, 0, 0, 0})},
        {"the command's high byte is not read", PacketOf({{2, 1}, {3, 44}}),
         Record(44, 0, 0, 0, {0, 0, 0, 0})},
        {"the parameters and all four values",
         PacketOf({{3, 40}, {5, 9}, {6, 8}, {7, 3}, {9, 1}, {11, 2}, {12, 7}, {13, 3}, {15, 4}}),
         Record(40, 9, 8, 3, {1, 2, 3, 4})},
        {"all four signed values of a score",
         PacketOf({{3, 17}, {8, 0x80}, {10, 0x7F}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {15, 5}}),
         Record(17, 0, 0, 0, {-32768, 32767, -1, 5})},
    };
    for (const DecodeCase& k : cases)
        ExpectRecord(DecodeMessage(k.bytes), k.rec, k.what);
}

TEST(Codec, FieldsOfSingleCommands) {
    // A roster name stops at its first zero byte or at the end of its sixteen bytes.
    EXPECT_EQ(ReadByteText(PacketOf({{16, 'A'}, {17, 'B'}, {19, 'C'}}), 16, 32), "AB");
    // Seventeen bytes are filled, from 16 up to and including 32, with no zero among them. Byte 32
    // holds 'q', and its absence from the result shows that the end offset is exclusive.
    Packet full{};
    for (int i = 16; i <= 32; ++i)
        full[i] = static_cast<uint8_t>('a' + i - 16);
    EXPECT_EQ(ReadByteText(full, 16, 32), "abcdefghijklmnop");
    EXPECT_EQ(ReadByteText(Packet{}, 16, 32), "");

    // The chat-length bytes mark the plug-in's packets: 272 and 260, nothing else.
    const std::pair<Packet, bool> marks[] = {
        {PacketOf({{238, 0x01}, {239, 0x10}}), true},
        {PacketOf({{238, 0x01}, {239, 0x04}}), true},
        {PacketOf({{239, 0x10}}), false},
        {PacketOf({{237, 0x01}, {238, 0x01}, {239, 0x10}}), false},
        {Packet{}, false},
    };
    // The mark is one 32-bit number at 236, high byte first: 01 10 gives 256 + 16 = 272, and 01 04
    // gives 260. A further 1 at byte 237 adds 65536, so the whole number has to match and not just
    // its low half. A failure prints the number that was read.
    for (const auto& [p, plugin] : marks)
        EXPECT_EQ(IsPluginPacket(p), plugin) << ReadLong(p, 236);

    // The echo token and the reconnect number, low byte first.
    Packet request{};
    // Both fields go into one packet and the whole packet is compared, so a write that strays into
    // a neighbouring byte fails too. As a 32-bit number -2 is FFFFFFFE, stored as FE FF FF FF.
    StampEchoToken(request, {0xA1, 0xB2});
    WriteReconnectId(request, -2);
    EXPECT_EQ(
        request,
        PacketOf({{260, 0xA1}, {261, 0xB2}, {268, 0xFE}, {269, 0xFF}, {270, 0xFF}, {271, 0xFF}}));
    // Written over the -2, so all four bytes must be replaced. The number is 0x12345678, stored as
    // 78 56 34 12. ReadLong takes the high byte first and therefore sees it reversed.
    WriteReconnectId(request, 305419896);
    EXPECT_EQ(ReadLong(request, 268), 0x78563412u);
}

// The limit counts characters, not bytes. The long text has 75 pairs of one double-byte and one
// single-byte character, 150 characters in 225 bytes. Its first 100 characters are 50 pairs, which
// take 150 bytes.
TEST(Codec, ChatTextIsGbkCutToOneHundredCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint8_t> bytes;
        std::string decoded;
    };
    std::string long150, first100;
    for (int i = 0; i < 75; ++i)
        long150 += "啊b";
    std::vector<uint8_t> cut;
    for (int i = 0; i < 50; ++i) {
        cut.insert(cut.end(), {0xB0, 0xA1, 'b'});
        first100 += "啊b";
    }
    const Case cases[] = {
        {"single bytes", "hi", {'h', 'i'}, "hi"},
        {"a double-byte character", "A啊B", {'A', 0xB0, 0xA1, 'B'}, "A啊B"},
        {"150 characters keep their first 100", long150, cut, first100},
        {"a character outside the code page goes as a question mark",
         "a😀b",
         {'a', '?', 'b'},
         "a?b"},
        {"nothing", "", {}, ""},
    };
    for (const Case& k : cases) {
        Packet p{};
        EncodeChatText(p, k.text);
        Packet expected{};
        // Text starts at byte 16. The rest of the expected packet stays zero, so the comparison
        // also catches text written past the cut.
        std::copy(k.bytes.begin(), k.bytes.end(), expected.begin() + 16);
        EXPECT_EQ(p, expected) << k.what;
        std::string back = DecodeChatText(p);
        // The decoded text may carry the zero bytes that follow it, so it is compared up to the
        // first one. Without a zero, find gives npos and substr keeps the whole string.
        EXPECT_EQ(back.substr(0, back.find('\0')), k.decoded) << k.what;
    }
    // A lead byte in the last text byte takes the byte after it.
    Packet edge{};
    // Bytes 16 to 214 hold 199 single-byte characters, which leaves byte 215, the last of the 200
    // text bytes, for the first half of the double-byte character. Its second half lies at 216,
    // outside the text.
    for (int i = 16; i < 215; ++i)
        edge[i] = 'x';
    edge[215] = 0xB0;
    edge[216] = 0xA1;
    EXPECT_EQ(DecodeChatText(edge), std::string(199, 'x') + "啊");
}

}  // namespace
