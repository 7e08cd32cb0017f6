// The packet codec and the rings: arrivals split and merged anywhere, decoding of the header and
// the pre-processed commands, encoding, the echo token and the overflow paths.
#include <gtest/gtest.h>

#include "connection/packet.h"
#include "props/plugin.h"
#include "support/connected.h"
#include "support/null_plugin.h"

namespace {

using test::Bytes;
using test::MakePacket;

// A connected client whose scheduler is stopped, so that the test takes packets itself.
struct ConnectedClient : test::ConnectedClient {
    ConnectedClient() {
        if (connected) c().main.TimerBong.SetEnabled(false);
    }
};

int32_t ReceiveWaiting(Client& c) {
    return WaitingBytes(c.net.ReceiveWriteIndex, c.net.ReceiveReadIndex);
}

TEST(Packets, ArrivalsSplitAnywhereAreReassembledByCount) {
    // Split points inside the header, inside the body, at the boundary, and odd sizes.
    const std::vector<std::vector<size_t>> splits = {{1, 271}, {3, 5, 264}, {7, 265},
                                                     {271, 1}, {136, 136},  {100, 100, 72}};
    for (const auto& parts : splits) {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        std::vector<uint8_t> bytes = Bytes(MakePacket(15, 2, {-200, 300, 5, 7}, 9, 8));
        size_t at = 0;
        for (size_t n : parts) {
            cc.Deliver(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + n));
            at += n;
        }
        ASSERT_EQ(ReceiveWaiting(cc.c()), 272);
        ReadPacket(cc.c());
        EXPECT_EQ(cc.c().net.info.cmd, 15);
        EXPECT_EQ(cc.c().net.info.value[0], -200);
        EXPECT_EQ(cc.c().net.info.value[1], 300);
        EXPECT_EQ(ReceiveWaiting(cc.c()), 0);
    }
}

TEST(Packets, MergedArrivalLeavesTheTailWaiting) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    std::vector<uint8_t> bytes;
    for (uint8_t cmd : {4, 5, 6}) {
        auto b = Bytes(MakePacket(cmd));
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    bytes.resize(2 * 272 + 13);
    cc.Deliver(bytes);
    EXPECT_EQ(ReceiveWaiting(cc.c()), 2 * 272 + 13);
    ReadPacket(cc.c());
    EXPECT_EQ(cc.c().net.info.cmd, 4);
    ReadPacket(cc.c());
    EXPECT_EQ(cc.c().net.info.cmd, 5);
    EXPECT_EQ(ReceiveWaiting(cc.c()), 13);
}

struct ValueCase {
    uint8_t cmd;
    int16_t expected;
};

TEST(Packets, ValueWordsAreSignedOnlyForCommands15And17) {
    const ValueCase cases[] = {{15, -200}, {17, -200}, {2, 56}, {16, 56}};
    for (const auto& vc : cases) {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        Packet p = MakePacket(vc.cmd);
        p[8] = 0xFF;
        p[9] = 0x38;
        p[6] = 0x21;  // only the low four bits of the seat count
        cc.Deliver(Bytes(p));
        ReadPacket(cc.c());
        EXPECT_EQ(cc.c().net.info.value[0], vc.expected) << int(vc.cmd);
        EXPECT_EQ(cc.c().net.info.seat, 1);
    }
}

TEST(Packets, RosterNameStopsAtTheFirstZeroAndAppends) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.table.RosterNames[2] = "x";
    Packet p = MakePacket(3, 4);
    p[16] = 'A';
    p[17] = 'B';
    p[18] = 0;
    p[19] = 'C';
    cc.Deliver(Bytes(p));
    ReadPacket(c);
    EXPECT_EQ(c.table.RosterNames[2], "xAB");
    // A name filling all sixteen bytes is taken whole.
    Packet full = MakePacket(3, 1);
    for (int i = 16; i < 32; ++i)
        full[i] = static_cast<uint8_t>('a' + i - 16);
    full[32] = 'Z';
    cc.Deliver(Bytes(full));
    ReadPacket(c);
    EXPECT_EQ(c.table.RosterNames[0], "abcdefghijklmnop");
}

class RecordingPlugin : public test::NullPlugin {
  public:
    std::vector<Packet> received;
    void Rec_MSG(Packet& packet) override { received.push_back(packet); }
};

TEST(Packets, PluginMarkedChatGoesToThePluginOrIsDropped) {
    for (uint32_t marker : {272u, 260u}) {
        for (int16_t state : {1, 0}) {
            ConnectedClient cc;
            ASSERT_TRUE(cc.connected);
            Client& c = cc.c();
            auto plugin = std::make_unique<RecordingPlugin>();
            RecordingPlugin* seen = plugin.get();
            c.props.PropPlugin = std::move(plugin);
            c.props.Prop_GameDllState = state;
            Packet p = MakePacket(19, 1);
            p[16] = 'h';
            p[238] = static_cast<uint8_t>(marker >> 8);
            p[239] = static_cast<uint8_t>(marker & 255);
            cc.Deliver(Bytes(p));
            ReadPacket(c);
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
    Packet p = MakePacket(19, 1);
    p[16] = 'h';
    p[239] = 1;
    cc.Deliver(Bytes(p));
    ReadPacket(cc.c());
    EXPECT_EQ(cc.c().Talk.Text1.ListCount(), 1);
}

TEST(Packets, SendCommandEncodesTheRecordAndTheEchoToken) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.net.EchoToken = {0xAB, 0xCD};
    MessageRecord rec;
    rec.cmd = 300;
    rec.param1 = 5;
    rec.seat = 4;
    rec.param2 = 6;
    rec.value = {1, -1, -32768, 32767};
    SendCommand(c, rec);
    Packet p;
    ASSERT_TRUE(TakeQueuedPacket(c, p));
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
    EXPECT_EQ(c.net.TickFlag[0], -1);
    EXPECT_EQ(c.net.TickCount[0], 0);
}

TEST(Packets, ChatTextIsCutToOneHundredCharactersOfGbk) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    MessageRecord rec;
    rec.cmd = 19;
    // An empty text queues nothing and leaves the send slot alone.
    c.net.TickFlag[0] = 0;
    SendCommand(c, rec);
    EXPECT_EQ(WaitingBytes(c.net.SendWriteIndex, c.net.SendReadIndex), 0);
    EXPECT_EQ(c.net.TickFlag[0], 0);

    std::string text;
    for (int i = 0; i < 75; ++i)
        text += "啊b";  // 150 characters
    c.chat.ChatSendText = text;
    SendCommand(c, rec);
    EXPECT_EQ(c.chat.ChatSendText, "");
    Packet p;
    ASSERT_TRUE(TakeQueuedPacket(c, p));
    // 50 pairs of 啊 (B0 A1) and b: 150 bytes, then zeros.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(p[16 + 3 * i], 0xB0);
        EXPECT_EQ(p[17 + 3 * i], 0xA1);
        EXPECT_EQ(p[18 + 3 * i], 'b');
    }
    EXPECT_EQ(p[166], 0);
}

TEST(Packets, ClaimCommandCarriesAndConsumesTheFlaggedCount) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.table.ClaimFlaggedCount = 3;
    MessageRecord rec;
    rec.cmd = 7;
    SendCommand(c, rec);
    SendCommand(c, rec);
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
    c.net.EchoToken = {1, 2};
    Packet p = MakePacket(45);
    p[100] = 77;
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
    for (int i = 0; i < 300; ++i) {
        MessageRecord rec;
        rec.cmd = 24;
        rec.value[0] = static_cast<int16_t>(i);
        SendCommand(c, rec);
    }
    for (int i = 0; i < 300; ++i) {
        Packet p;
        ASSERT_TRUE(TakeQueuedPacket(c, p)) << i;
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
    cc.Deliver(std::vector<uint8_t>(RingSize - 1, 0));
    ASSERT_FALSE(cc.tc->Ended());
    EXPECT_EQ(ReceiveWaiting(c), RingSize - 1);
    // The next byte ends the client after restoring the lobby.
    cc.Deliver(std::vector<uint8_t>(1, 0));
    EXPECT_TRUE(cc.tc->Ended());
    EXPECT_EQ(cc.lobby.Restores(), restoresBefore + 1);
}

TEST(Packets, ArrivalRestartsTheReceiveSlotsWait) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.net.TickCount[1] = 7;
    cc.Deliver({1, 2, 3});
    EXPECT_EQ(c.net.TickFlag[1], -1);
    EXPECT_EQ(c.net.TickCount[1], 0);
}

}  // namespace
