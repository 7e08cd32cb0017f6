#pragma once
// The two rings between the socket and the scheduler, and the procedures that fill and drain
// them: ReadPacket takes one received packet, SendCommand and QueuePacket queue one to send.
#include <cstdint>
#include <span>

#include "connection/packet_format.h"

struct Client;

// Appends bytes of the game stream to the receive ring and switches the receive slot on; an
// overflowing ring restores the lobby window and ends the client.
void AppendToReceiveRing(Client& c, std::span<const uint8_t> data);

// Empties both rings (the contents stay, the indexes go to 0).
void ResetRings(Client& c);
// Bytes waiting between a ring's read and write index.
int32_t WaitingBytes(int32_t writeIndex, int32_t readIndex);
// Takes one packet out of the receive ring into info and Msg, then does what a roster name
// (command 3) or a chat packet (command 19) needs before dispatch.
void ReadPacket(Client& c);
// Encodes a record into a packet and queues it; a chat command takes the chat text along (and
// queues nothing without one), a claim the count of flagged tiles.
void SendCommand(Client& c, MessageRecord& rec);
// Stamps the echo token into a complete packet and queues it.
void QueuePacket(Client& c, Packet& packet);
// Takes the next queued packet out of the send ring; false when fewer than 272 bytes wait.
bool TakeQueuedPacket(Client& c, Packet& out);
