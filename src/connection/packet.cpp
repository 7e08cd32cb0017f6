/*
 * Moves fixed-size packets through a receive ring and a send ring. Arriving bytes are appended and
 * read back one packet at a time; outgoing packets are stamped with the echo token, queued, and
 * taken out again in order. Equal read and write indexes mean an empty ring, so the send ring is
 * never filled completely. Each append also switches on the scheduler slot for its direction and
 * restarts its tick count.
 */
#include "connection/packet.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/state.h"

namespace {

// Appends a whole packet to the send ring. A ring holding 127 packets is full: later packets
// wait in the overflow queue, in order, so that none is overwritten.
void AppendToSendRing(Client& c, const Packet& p) {
    NetState& n = c.net;
    // One more packet on top of this would bring the write index round to the read index, and the
    // full ring would read as empty.
    bool ringFull = WaitingBytes(n.SendWriteIndex, n.SendReadIndex) >= RingSize - kPacketSize;
    // While older packets wait in the overflow, a new one joins them even if the ring has room;
    // otherwise it would overtake them.
    if (!n.SendOverflow.empty() || ringFull) {
        n.SendOverflow.push_back(p);
    } else {
        for (uint8_t b : p) {
            n.SendRing[n.SendWriteIndex] = b;
            n.SendWriteIndex = (n.SendWriteIndex + 1) % RingSize;
        }
    }
    n.TickFlag[SlotSend] = On;
    n.TickCount[SlotSend] = 0;
}

}  // namespace

int32_t WaitingBytes(int32_t writeIndex, int32_t readIndex) {
    // Adding RingSize covers a write index that has wrapped: write 100 and read RingSize - 172
    // give 272, one packet.
    return (writeIndex + RingSize - readIndex) % RingSize;
}

void ResetRings(Client& c) {
    c.net.ReceiveReadIndex = 0;
    c.net.ReceiveWriteIndex = 0;
    c.net.SendReadIndex = 0;
    c.net.SendWriteIndex = 0;
    c.net.SendOverflow.clear();
}

void RingOverflow(Client& c, Ring ring) {
    // EndWithLobbyRestored does not return, so the line after this branch is reached for the
    // receive ring alone.
    if (ring == Ring::Proxy)
        EndWithLobbyRestored(c, "proxy ring overflow", ExitStatus::ProxyRingOverflow);
    EndWithLobbyRestored(c, "receive ring overflow", ExitStatus::ReceiveRingOverflow);
}

void AppendToReceiveRing(Client& c, std::span<const uint8_t> data) {
    NetState& n = c.net;
    AppendToRing(c, data, n.ReceiveRing, n.ReceiveWriteIndex, n.ReceiveReadIndex, Ring::Receive);
    n.TickFlag[SlotReceive] = On;
    n.TickCount[SlotReceive] = 0;
}

// Does not test how much is waiting: call it only with at least kPacketSize bytes in the ring, or
// the read index passes the write index and later counts are wrong.
ReceivedPacket ReadPacket(Client& c) {
    NetState& n = c.net;
    CurrentMessage& current = n.Current;
    int32_t start = n.ReceiveReadIndex;
    for (int i = 0; i < kPacketSize; ++i)
        current.Msg[i] = n.ReceiveRing[(start + i) % RingSize];
    // Whatever the bytes hold, exactly one packet is consumed.
    n.ReceiveReadIndex = (start + kPacketSize) % RingSize;
    current.info = DecodeMessage(current.Msg);
    // The server has answered the reconnect request that went out on this connection.
    if (n.reconnectRequest == ReconnectRequestState::Awaited)
        n.reconnectRequest = ReconnectRequestState::Answered;
    return {current.info, current.Msg};
}

void SendCommand(Client& c, const MessageRecord& rec) {
    Packet p = EncodeMessage(rec);
    QueuePacket(c, p);
}

// Stamps the caller's own packet, with the token held at queuing time; a token that arrives later
// does not reach packets already queued.
void QueuePacket(Client& c, Packet& packet) {
    StampEchoToken(packet, c.net.EchoToken);
    AppendToSendRing(c, packet);
}

size_t QueuedPackets(const Client& c) {
    const NetState& n = c.net;
    return static_cast<size_t>(WaitingBytes(n.SendWriteIndex, n.SendReadIndex) / kPacketSize) +
           n.SendOverflow.size();
}

bool TakeQueuedPacket(Client& c, Packet& out) {
    NetState& n = c.net;
    // With less than a whole packet waiting, both the ring and `out` stay untouched.
    if (WaitingBytes(n.SendWriteIndex, n.SendReadIndex) < kPacketSize) return false;
    for (int i = 0; i < kPacketSize; ++i) {
        out[i] = n.SendRing[n.SendReadIndex];
        n.SendReadIndex = (n.SendReadIndex + 1) % RingSize;
    }
    // The packet just taken freed room for exactly one, so the oldest overflow packet moves in
    // behind those already in the ring.
    if (!n.SendOverflow.empty()) {
        for (uint8_t b : n.SendOverflow.front()) {
            n.SendRing[n.SendWriteIndex] = b;
            n.SendWriteIndex = (n.SendWriteIndex + 1) % RingSize;
        }
        n.SendOverflow.pop_front();
    }
    return true;
}
