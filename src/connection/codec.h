#pragma once
// Encoding a record into a packet and decoding a packet into a record: functions of bytes alone.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

// A fresh packet holding the record's command (high byte first), param1, seat, param2 and the
// four values as 16-bit two's-complement words, high byte first; every other byte 0.
Packet EncodeMessage(const MessageRecord& rec);
// The record as a receiver reads it: the command from its low byte alone, the seat's low four
// bits, and the values as signed words for commands 15 and 17, as their low byte (0-255) for
// every other command.
MessageRecord DecodeMessage(const Packet& p);

// A 16-bit word, high byte first, read as a signed number.
int16_t ReadWord(const Packet& p, int at);
// A 32-bit number, high byte first.
uint32_t ReadLong(const Packet& p, int at);
// Single-byte characters from `at` up to the first zero byte or `end`, whichever comes first.
std::string ReadByteText(const Packet& p, int at, int end);
// GBK text read two bytes at a time from `at`: each pair is one double-byte character, lead
// byte first; a pair whose first byte is zero, or `end`, ends it. A pair that is no GBK
// character reads as U+FFFD.
std::string ReadPairText(const Packet& p, int at, int end);
// GBK text of single-byte and double-byte characters from `at`: a byte of 0x80 or more that is
// not the field's last byte starts a double-byte character; a zero byte or `end` ends it. A
// sequence that is no GBK character reads as U+FFFD.
std::string ReadMixedText(const Packet& p, int at, int end);
// An unsigned 64-bit number, low byte first, as the nearest double.
double ReadLittleAmount(const Packet& p, int at);
// A 32-bit two's-complement number, low byte first. The one value whose negation does not fit,
// -2147483648, reads as -2147483647.
int32_t ReadLittleLong(const Packet& p, int at);

// The echo token into bytes 260-261.
void StampEchoToken(Packet& p, const EchoBytes& token);
// The reconnect number into bytes 268-271, low byte first.
void WriteReconnectId(Packet& p, int32_t id);
// The reconnect number of bytes 268-271, low byte first, all 32 bits kept.
int32_t ReadReconnectId(const Packet& p);
// Whether a chat packet's chat-length bytes mark it as the props plug-in's.
bool IsPluginPacket(const Packet& p);
