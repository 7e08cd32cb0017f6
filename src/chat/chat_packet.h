#pragma once
// The text of a chat packet (command 19): GBK from byte 16, a byte below 0x80 one character, a
// byte of 0x80 or more the lead byte of a two-byte character.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

struct Client;

// value(0) of a chat message: a typed line, or a phrase of the quick-phrase window whose number
// (from 1) is value(3); a voice phrase also carries 97 in value(2).
constexpr int16_t kChatTypedLine = 0;
constexpr int16_t kChatTextPhrase = 1;
constexpr int16_t kChatVoicePhrase = 2;
constexpr int16_t kVoicePhraseMark = 97;

// Bytes 16-215 as text; a lead byte in byte 215 takes byte 216. Zero bytes stay as zero
// characters.
std::string DecodeChatText(const Packet& p);
// Writes the first 100 characters of the text from byte 16; a character the code page cannot
// represent goes out as a question mark, and so does one whose code is a single byte of 0x80 or
// more (the euro sign), which a receiver would read as the lead byte of a pair.
void EncodeChatText(Packet& p, const std::string& text);
// Moves ChatSendText into the chat packet and empties it; false, with the packet untouched,
// when there is no text to send.
bool TakeChatSendText(Client& c, Packet& chat);
// Encodes the chat record, moves ChatSendText into its body and queues it; without a text to
// send nothing is queued.
void SendChatText(Client& c, const MessageRecord& chat);
