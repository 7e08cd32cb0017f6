#include "connection/packet.h"

#include "client/client.h"
#include "connection/chat_display.h"
#include "connection/helpers.h"
#include "connection/lobby_link.h"
#include "connection/socks5.h"
#include "platform/text.h"

namespace {

// Appends a whole packet to the send ring. A ring holding 127 packets is full: later packets
// wait in the overflow queue, in order, so that none is overwritten.
void AppendToSendRing(Client& c, const Packet& p) {
    NetState& n = c.net;
    bool ringFull = WaitingBytes(n.SendWriteIndex, n.SendReadIndex) >= RingSize - kPacketSize;
    if (!n.SendOverflow.empty() || ringFull) {
        n.SendOverflow.push_back(p);
    } else {
        for (uint8_t b : p) {
            n.SendRing[n.SendWriteIndex] = b;
            n.SendWriteIndex = (n.SendWriteIndex + 1) % RingSize;
        }
    }
    n.TickFlag[0] = -1;
    n.TickCount[0] = 0;
}

void WriteValues(Packet& p, const MessageRecord& rec) {
    p[2] = static_cast<uint8_t>((static_cast<uint16_t>(rec.cmd) >> 8) & 255);
    p[3] = static_cast<uint8_t>(rec.cmd & 255);
    p[5] = rec.param1;
    p[6] = rec.seat;
    p[7] = rec.param2;
    for (int i = 0; i < 4; ++i) {
        auto v = static_cast<uint16_t>(rec.value[i]);
        p[8 + 2 * i] = static_cast<uint8_t>(v >> 8);
        p[9 + 2 * i] = static_cast<uint8_t>(v & 255);
    }
}

}  // namespace

int32_t WaitingBytes(int32_t writeIndex, int32_t readIndex) {
    return (writeIndex + RingSize - readIndex) % RingSize;
}

void ResetRings(Client& c) {
    c.net.ReceiveReadIndex = 0;
    c.net.ReceiveWriteIndex = 0;
    c.net.SendReadIndex = 0;
    c.net.SendWriteIndex = 0;
    c.net.SendOverflow.clear();
}

void AppendToReceiveRing(Client& c, std::span<const uint8_t> data) {
    NetState& n = c.net;
    for (uint8_t b : data) {
        n.ReceiveRing[n.ReceiveWriteIndex] = b;
        n.ReceiveWriteIndex = (n.ReceiveWriteIndex + 1) % RingSize;
        if (n.ReceiveWriteIndex == n.ReceiveReadIndex) {
            RestoreLobbyWindow(c);
            EndProgram(c, "receive ring overflow");
        }
    }
    n.TickFlag[1] = -1;
    n.TickCount[1] = 0;
}

void Winsock1_DataArrival(Client& c, int32_t /*bytesTotal*/) {
    std::vector<uint8_t> data = c.main.Winsock1.GetData();
    NetState& n = c.net;
    if (n.StreamMode != 0) {
        AppendToReceiveRing(c, data);
        return;
    }
    for (uint8_t b : data) {
        n.ProxyRing[n.ProxyWriteIndex] = b;
        n.ProxyWriteIndex = (n.ProxyWriteIndex + 1) % ProxyRingSize;
        if (n.ProxyWriteIndex == n.ProxyReadIndex) {
            RestoreLobbyWindow(c);
            EndProgram(c, "proxy ring overflow");
        }
    }
    ProxyReceive(c);
}

void Winsock1_Close(Client& c) {
    c.main.Winsock1.Close();
}

void ReadPacket(Client& c) {
    NetState& n = c.net;
    int32_t start = n.ReceiveReadIndex;
    for (int i = 0; i < kPacketSize; ++i)
        n.Msg[i] = n.ReceiveRing[(start + i) % RingSize];
    const Packet& m = n.Msg;
    n.info.cmd = m[3];
    n.info.param1 = m[5];
    n.info.seat = m[6] & 15;
    n.info.param2 = m[7];
    bool signedValues = n.info.cmd == 15 || n.info.cmd == 17;
    for (int i = 0; i < 4; ++i) {
        int hi = m[8 + 2 * i];
        int lo = m[9 + 2 * i];
        n.info.value[i] = signedValues ? static_cast<int16_t>(static_cast<uint16_t>(hi * 256 + lo))
                                       : static_cast<int16_t>(lo);
    }
    // Whatever happens below, exactly one packet is consumed.
    struct Advance {
        NetState& n;
        int32_t start;
        ~Advance() { n.ReceiveReadIndex = (start + kPacketSize) % RingSize; }
    } advance{n, start};

    if (n.info.cmd == 3) {
        std::string& entry = c.table.RosterNames[BitIndex(n.info.seat)];
        for (int i = 16; i < 32 && m[i] != 0; ++i)
            entry += plat::CharFromByte(m[i]);
    } else if (n.info.cmd == 19) {
        uint32_t marker = (static_cast<uint32_t>(m[236]) << 24) |
                          (static_cast<uint32_t>(m[237]) << 16) |
                          (static_cast<uint32_t>(m[238]) << 8) | m[239];
        if (marker == 272 || marker == 260) {
            if (c.props.Prop_GameDllState > 0 && c.props.PropPlugin) {
                c.props.PropPlugin->Rec_MSG(n.Msg);
            }
        } else {
            ShowChatLine(c);
        }
    }
}

void SendCommand(Client& c, MessageRecord& rec) {
    Packet p{};
    WriteValues(p, rec);
    if (p[3] == 19) {
        if (c.chat.ChatSendText.empty()) return;
        std::string text = plat::LeftChars(c.chat.ChatSendText, 100);
        size_t at = 16;
        for (const std::string& ch : plat::SplitChars(text)) {
            int code = plat::GbkCode(ch);
            if (code > 255) p[at++] = static_cast<uint8_t>(code >> 8);
            p[at++] = static_cast<uint8_t>(code & 255);
        }
        c.chat.ChatSendText.clear();
    }
    if (p[3] == 7) {
        p[17] = c.table.ClaimFlaggedCount;
        c.table.ClaimFlaggedCount = 0;
    }
    p[260] = c.net.EchoToken[0];
    p[261] = c.net.EchoToken[1];
    AppendToSendRing(c, p);
}

void QueuePacket(Client& c, Packet& packet) {
    packet[260] = c.net.EchoToken[0];
    packet[261] = c.net.EchoToken[1];
    AppendToSendRing(c, packet);
}

bool TakeQueuedPacket(Client& c, Packet& out) {
    NetState& n = c.net;
    if (WaitingBytes(n.SendWriteIndex, n.SendReadIndex) < kPacketSize) return false;
    for (int i = 0; i < kPacketSize; ++i) {
        out[i] = n.SendRing[n.SendReadIndex];
        n.SendReadIndex = (n.SendReadIndex + 1) % RingSize;
    }
    if (!n.SendOverflow.empty()) {
        for (uint8_t b : n.SendOverflow.front()) {
            n.SendRing[n.SendWriteIndex] = b;
            n.SendWriteIndex = (n.SendWriteIndex + 1) % RingSize;
        }
        n.SendOverflow.pop_front();
    }
    return true;
}
