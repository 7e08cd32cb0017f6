#pragma once
// The packet codec and the two rings between the socket and the scheduler.
#include <cstdint>
#include <span>

#include "connection/message.h"

struct Client;

// Socket events of Winsock1.
void Winsock1_DataArrival(Client& c, int32_t bytesTotal);
void Winsock1_Close(Client& c);
// Appends bytes of the game stream to the receive ring and switches the receive slot on; an
// overflowing ring restores the lobby window and ends the client.
void AppendToReceiveRing(Client& c, std::span<const uint8_t> data);

// Empties both rings (the contents stay, the indexes go to 0).
void ResetRings(Client& c);
// Bytes waiting between a ring's read and write index.
int32_t WaitingBytes(int32_t writeIndex, int32_t readIndex);
// Takes one packet out of the receive ring into info and Msg.
void ReadPacket(Client& c);
// Encodes a record into a packet and queues it.
void SendCommand(Client& c, MessageRecord& rec);
// Stamps the echo token into a complete packet and queues it.
void QueuePacket(Client& c, Packet& packet);
// Takes the next queued packet out of the send ring; false when fewer than 272 bytes wait.
bool TakeQueuedPacket(Client& c, Packet& out);
