// The rings and the reading and queueing of packets: arrivals split and merged anywhere, decoding
// through the client, the read-time steps of the roster name and the chat packet before dispatch,
// the senders that fill the chat text and the claim count, the echo token and the overflow paths.
#include <gtest/gtest.h>

#include "chat/chat_packet.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "connection/packet.h"
#include "session/read_steps.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/claim_count.h"
#include "table/state.h"
#include "window/main_form.h"

namespace {

using test::Bytes;
using test::Cmd;

// A connected client whose scheduler is stopped, so that the test takes packets itself.
struct ConnectedClient : test::TableClient {
    // The connection attempt can fail, and then the timer is left alone; that is why the tests
    // assert connected before they touch the client. With TimerBong off no tick drains the rings,
    // so the byte counts stay exactly what the test made them.
    ConnectedClient() {
        if (connected) c().main.TimerBong.SetEnabled(false);
    }
};

// Counts from the read index up to the write index, so a partial packet counts too. The tests use
// it to see how much ReadPacket took.
int32_t ReceiveWaiting(Client& c) {
    return WaitingBytes(c.net.ReceiveWriteIndex, c.net.ReceiveReadIndex);
}

// Each list of parts adds up to 272, one whole packet, and gets a fresh client so that no bytes
// carry over from the previous split.
TEST(Packets, ArrivalsSplitAnywhereAreReassembledByCount) {
    // Split points inside the header, inside the body, at the boundary, and odd sizes.
    const std::vector<std::vector<size_t>> splits = {{1, 271}, {3, 5, 264}, {7, 265},
                                                     {271, 1}, {136, 136},  {100, 100, 72}};
    for (const auto& parts : splits) {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        // Command 15 is used because its value words are signed, so a sign lost while reassembling
        // the bytes would show in value[0].
        std::vector<uint8_t> bytes = Cmd(15).Seat(2).Values({-200, 300, 5, 7}).Echo(9, 8).Raw();
        size_t at = 0;
        for (size_t n : parts) {
            cc.SendBytes(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + n));
            at += n;
        }
        // All the parts must lie in the ring before the read. A single ReadPacket then takes
        // exactly 272 bytes and leaves none.
        ASSERT_EQ(ReceiveWaiting(cc.c()), 272);
        const MessageRecord& info = ReadPacket(cc.c()).info;
        EXPECT_EQ(info.cmd, 15);
        EXPECT_EQ(info.value[0], -200);
        EXPECT_EQ(info.value[1], 300);
        EXPECT_EQ(ReceiveWaiting(cc.c()), 0);
    }
}

// Three packets arrive as one block with the last one cut short. Each read must take one packet
// and leave the following bytes where they are.
TEST(Packets, MergedArrivalLeavesTheTailWaiting) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    std::vector<uint8_t> bytes;
    for (int16_t cmd : {4, 5, 6}) {
        auto b = Cmd(cmd).Raw();
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    // Keeps two whole packets and the first 13 bytes of the third, 557 bytes in all.
    bytes.resize(2 * 272 + 13);
    cc.SendBytes(bytes);
    EXPECT_EQ(ReceiveWaiting(cc.c()), 2 * 272 + 13);
    EXPECT_EQ(ReadPacket(cc.c()).info.cmd, 4);
    EXPECT_EQ(ReadPacket(cc.c()).info.cmd, 5);
    EXPECT_EQ(ReceiveWaiting(cc.c()), 13);
}

struct ValueCase {
    int16_t cmd;
    int16_t expected;
};

TEST(Packets, ValueWordsAreSignedOnlyForCommands15And17) {
    // Bytes 8 and 9 hold FF 38. As a signed word that is 65336 - 65536 = -200, while the 56
    // expected for commands 2 and 16 is the low byte 0x38 alone.
    const ValueCase cases[] = {{15, -200}, {17, -200}, {2, 56}, {16, 56}};
    for (const auto& vc : cases) {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        // Only the low four bits of the seat count.
        cc.Send(Cmd(vc.cmd).Byte(8, 0xFF).Byte(9, 0x38).Byte(6, 0x21));
        // Byte 6 was sent as 0x21; its low four bits give seat 1, and the 2 in the upper half must
        // not leak into the seat.
        const MessageRecord& info = ReadPacket(cc.c()).info;
        EXPECT_EQ(info.value[0], vc.expected) << int(vc.cmd);
        EXPECT_EQ(info.seat, 1);
    }
}

TEST(Packets, RosterNameStopsAtTheFirstZeroAndAppends) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Text already in the entry proves that the name is appended and does not replace it. Seat 4
    // belongs to entry 2 and seat 1 to entry 0, so a seat number is not an index here.
    c.table.RosterNames[2] = "x";
    cc.Send(Cmd(3).Seat(4).Bytes(16, {'A', 'B', 0, 'C'}));
    ReadNextPacket(c);
    EXPECT_EQ(c.table.RosterNames[2], "xAB");
    // A name filling all sixteen bytes is taken whole.
    test::PacketBuilder full = Cmd(3).Seat(1);
    // Fills bytes 16 to 31 with a to p, leaving no zero to end the name.
    for (int i = 16; i < 32; ++i)
        full.Byte(i, static_cast<uint8_t>('a' + i - 16));
    // The first byte after the field. A reader that looked only for a zero would add this Z as a
    // seventeenth letter.
    full.Byte(32, 'Z');
    cc.Send(full);
    ReadNextPacket(c);
    EXPECT_EQ(c.table.RosterNames[0], "abcdefghijklmnop");
}

TEST(Packets, PluginMarkedChatGoesToThePluginOrIsDropped) {
    // The marker is a word in bytes 238 and 239, high byte first: 272 is sent as 1 and 16, 260 as
    // 1 and 4. Both must be kept out of the chat list, whether or not the plug-in state lets them
    // through.
    for (uint32_t marker : {272u, 260u}) {
        for (int16_t state : {1, 0}) {
            ConnectedClient cc;
            ASSERT_TRUE(cc.connected);
            Client& c = cc.c();
            test::RecordingPlugin* seen = &test::InstallPlugin(c, state);
            Packet p = Cmd(19)
                           .Seat(1)
                           .Byte(16, 'h')
                           .Byte(238, static_cast<uint8_t>(marker >> 8))
                           .Byte(239, static_cast<uint8_t>(marker & 255));
            cc.Send(p);
            ReadNextPacket(c);
            // Only a state above 0 hands the packet over. With state 0 it is dropped, and it still
            // does not fall back to being a chat line.
            EXPECT_EQ(seen->received.size(), state > 0 ? 1u : 0u);
            if (state > 0) {
                EXPECT_EQ(seen->received[0], p);
            }
            EXPECT_EQ(c.Talk.Text1.ListCount(), 0);  // nothing is shown
        }
    }
    // Any other marker is a chat line.
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    // Byte 238 stays zero, so the marker is 1 and the packet takes the ordinary chat path.
    cc.Send(Cmd(19).Seat(1).Byte(16, 'h').Byte(239, 1));
    ReadNextPacket(cc.c());
    EXPECT_EQ(cc.c().Talk.Text1.ListCount(), 1);
}

TEST(Packets, SendCommandEncodesTheRecordAndTheEchoToken) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetEchoToken(c, {0xAB, 0xCD});
    MessageRecord rec;
    rec.cmd = 300;
    rec.param1 = 5;
    rec.seat = 4;
    rec.param2 = 6;
    rec.value = {1, -1, -32768, 32767};
    SendCommand(c, rec);
    Packet p;
    ASSERT_TRUE(TakeQueuedPacket(c, p));
    // The expected packet is laid out by hand, words high byte first. Command 300 becomes 1 and
    // 44, since 256 + 44 = 300, and -32768 becomes 80 00. Every byte not set here must be zero.
    Packet expected{};
    expected[2] = 1;
    expected[3] = 44;
    expected[5] = 5;
    expected[6] = 4;
    expected[7] = 6;
    uint8_t values[] = {0, 1, 0xFF, 0xFF, 0x80, 0x00, 0x7F, 0xFF};
    std::copy(std::begin(values), std::end(values), expected.begin() + 8);
    expected[260] = 0xAB;
    expected[261] = 0xCD;
    EXPECT_EQ(p, expected);
    // Queueing also switches the send slot on (-1) and starts its count from zero; without that
    // the packet would lie in the ring until something else woke the slot.
    EXPECT_EQ(c.net.TickFlag[SlotSend], -1);
    EXPECT_EQ(c.net.TickCount[SlotSend], 0);
}

TEST(Packets, ChatTextIsCutToOneHundredCharactersOfGbk) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    MessageRecord rec;
    rec.cmd = 19;
    // An empty text queues nothing and leaves the send slot alone.
    test::SwitchSlot(c, SlotSend, false);
    // The slot was switched off just before, so a flag still at 0 afterwards shows that the empty
    // text did not touch it.
    SendChatText(c, rec);
    EXPECT_EQ(WaitingBytes(c.net.SendWriteIndex, c.net.SendReadIndex), 0);
    EXPECT_EQ(c.net.TickFlag[SlotSend], 0);

    // The cut counts characters, not bytes: 100 of these 150 characters are 50 pairs, and each
    // pair takes three bytes in GBK.
    std::string text;
    for (int i = 0; i < 75; ++i)
        text += "啊b";  // 150 characters
    test::SetChatSendText(c, text);
    SendChatText(c, rec);
    // Sending empties the input text, so a second call would queue nothing.
    EXPECT_EQ(c.chat.ChatSendText, "");
    Packet p;
    ASSERT_TRUE(TakeQueuedPacket(c, p));
    // 50 pairs of 啊 (B0 A1) and b: 150 bytes, then zeros.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(p[16 + 3 * i], 0xB0);
        EXPECT_EQ(p[17 + 3 * i], 0xA1);
        EXPECT_EQ(p[18 + 3 * i], 'b');
    }
    // The last pair sits at 163 to 165, so 166 is the first byte past the cut text.
    EXPECT_EQ(p[166], 0);
}

TEST(Packets, ClaimCommandCarriesAndConsumesTheFlaggedCount) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetClaimFlaggedCount(c, 3);
    MessageRecord rec;
    rec.cmd = 7;
    // The first call puts the count 3 into byte 17 and clears it; the second, with the same
    // record, must therefore carry 0.
    SendClaimCommand(c, rec);
    SendClaimCommand(c, rec);
    Packet p;
    ASSERT_TRUE(TakeQueuedPacket(c, p));
    EXPECT_EQ(p[17], 3);
    ASSERT_TRUE(TakeQueuedPacket(c, p));
    EXPECT_EQ(p[17], 0);
}

TEST(Packets, QueuePacketStampsTheCallersArray) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetEchoToken(c, {1, 2});
    // The token bytes are zero at first. QueuePacket writes them into this very array, so the
    // caller's copy ends up equal to the queued one.
    Packet p = Cmd(45).Byte(100, 77);
    QueuePacket(c, p);
    EXPECT_EQ(p[260], 1);
    EXPECT_EQ(p[261], 2);
    Packet out;
    ASSERT_TRUE(TakeQueuedPacket(c, out));
    EXPECT_EQ(out, p);
}

TEST(Packets, MoreThan128QueuedPacketsKeepTheirOrder) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // The ring has room for 34,816 / 272 = 128 packets, so 300 exceed it more than twice over.
    // None may be lost, overwritten or reordered.
    for (int i = 0; i < 300; ++i) {
        MessageRecord rec;
        rec.cmd = 24;
        rec.value[0] = static_cast<int16_t>(i);
        SendCommand(c, rec);
    }
    for (int i = 0; i < 300; ++i) {
        Packet p;
        ASSERT_TRUE(TakeQueuedPacket(c, p)) << i;
        // Puts the number back together from its two bytes: packet 299 carries 1 and 43.
        EXPECT_EQ(p[8] * 256 + p[9], i);
    }
    Packet p;
    EXPECT_FALSE(TakeQueuedPacket(c, p));
}

TEST(Packets, ReceiveRingOverflowRestoresTheLobbyAndEnds) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    int restoresBefore = cc.lobby.Restores();
    // 34,815 unread bytes fit.
    cc.SendBytes(std::vector<uint8_t>(RingSize - 1, 0));
    // One byte of the ring always stays free, because a completely full ring would make both
    // indices equal, which means empty.
    ASSERT_FALSE(cc.Ended());
    EXPECT_EQ(ReceiveWaiting(c), RingSize - 1);
    // The next byte ends the client after restoring the lobby.
    cc.SendBytes(std::vector<uint8_t>(1, 0));
    EXPECT_TRUE(cc.Ended());
    EXPECT_EQ(cc.Status(), ExitStatus::ReceiveRingOverflow);
    // The lobby must be restored exactly once on the way out, counted from the value taken before
    // the bytes arrived.
    EXPECT_EQ(cc.lobby.Restores(), restoresBefore + 1);
}

TEST(Packets, ArrivalRestartsTheReceiveSlotsWait) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.net.TickCount[SlotReceive] = 7;  // the slot part-way through its wait
    // Three bytes are far from a packet, yet any arrival switches the slot on and sets its count
    // back to zero.
    cc.SendBytes({1, 2, 3});
    EXPECT_EQ(c.net.TickFlag[SlotReceive], -1);
    EXPECT_EQ(c.net.TickCount[SlotReceive], 0);
}

}  // namespace
