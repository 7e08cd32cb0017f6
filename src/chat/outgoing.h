#pragma once
// Composing the outgoing chat message: the typed line of Enter and of the send button, and the
// quick phrases, each as plain text or as a whisper to the seat of the whisper prefix.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

struct Client;
struct ChatState;

// Command 19 from the own seat, of the given kind (value(0)); a voice phrase carries its mark in
// value(2).
MessageRecord ChatRecord(const Client& c, int16_t kind);
// Whether the chat box's text makes no line: empty, blanks only, or the whisper prefix with
// blanks around it.
bool NothingToSay(const ChatState& chat, const std::string& text);
// Whether the text is a whisper: a prefix is set and occurs in it (case-sensitive).
bool IsWhispering(const ChatState& chat, const std::string& text);
// ChatSendText for a typed line: own name & "&说道: " & line, or for a whisper own name & the
// prefix without its first character & the line without its first Len(prefix) characters, with
// value(1) the whisper seat. The whisper prefix is then cleared.
void ComposeTypedLine(Client& c, MessageRecord& rec, const std::string& line);
// ChatSendText for a phrase: own name & "说道: " & phrase, or, when the chat box's text is a
// whisper, own name & the prefix without its first character & phrase with value(1) the whisper
// seat. The whisper prefix is then cleared.
void ComposePhrase(Client& c, MessageRecord& rec, const std::string& boxText,
                   const std::string& phrase);
