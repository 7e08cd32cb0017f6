#pragma once
// The two rings between the socket and the scheduler, and the procedures that fill and drain
// them: ReadPacket takes one received packet, SendCommand and QueuePacket queue one to send.
#include <cstddef>
#include <cstdint>
#include <span>

#include "connection/packet_format.h"
#include "platform/core/checked_array.h"

struct Client;

// The rings the socket fills: the game stream's and the proxy handshake's.
enum class Ring { Receive, Proxy };
// Ends the client after restoring the lobby window: a ring has filled up; each ring ends with its
// own status.
[[noreturn]] void RingOverflow(Client& c, Ring ring);
// Appends bytes at a ring's write index, which wraps around; a ring that fills up (the write
// index reaching the read index) ends the client.
template <std::size_t N>
void AppendToRing(Client& c, std::span<const uint8_t> data, plat::CheckedArray<uint8_t, N>& ring,
                  int32_t& writeIndex, int32_t readIndex, Ring which) {
    for (uint8_t b : data) {
        ring[writeIndex] = b;
        writeIndex = (writeIndex + 1) % static_cast<int32_t>(N);
        if (writeIndex == readIndex) RingOverflow(c, which);
    }
}

// Appends bytes of the game stream to the receive ring and switches the receive slot on; an
// overflowing ring restores the lobby window and ends the client.
void AppendToReceiveRing(Client& c, std::span<const uint8_t> data);

// Empties both rings (the contents stay, the indexes go to 0).
void ResetRings(Client& c);
// Bytes waiting between a ring's read and write index.
int32_t WaitingBytes(int32_t writeIndex, int32_t readIndex);
// The packet just read: the record decoded from it and its bytes, the client's current message
// until the next read, which nothing but this view reaches. The receive slot hands them on to the
// read-time steps and the dispatcher, which hand on what each procedure needs; none of them
// writes into either.
struct ReceivedPacket {
    const MessageRecord& info;
    const Packet& msg;
};
// Takes one packet out of the receive ring into the current message and decodes it; nothing else.
ReceivedPacket ReadPacket(Client& c);
// Encodes a record into a packet and queues it. A sender whose command carries body bytes
// encodes the record itself, fills the body and queues the packet with QueuePacket.
void SendCommand(Client& c, const MessageRecord& rec);
// Stamps the echo token into a complete packet and queues it.
void QueuePacket(Client& c, Packet& packet);
// Packets queued and not yet taken out to be sent.
size_t QueuedPackets(const Client& c);
// Takes the next queued packet out of the send ring; false when fewer than 272 bytes wait.
bool TakeQueuedPacket(Client& c, Packet& out);
