/*
 * Converts chat text between strings and the GBK bytes of a packet. On the way out, SendChatText
 * encodes the record first and TakeChatSendText then lays ChatSendText over its body, so a packet
 * is queued only when there was text.
 */
#include "chat/chat_packet.h"

#include "chat/state.h"
#include "client/client.h"
#include "connection/codec.h"
#include "connection/packet.h"
#include "platform/core/text.h"

std::string DecodeChatText(const Packet& p) {
    std::string text;
    int pos = kChatTextAt;
    while (pos < kChatTextEnd) {
        uint8_t b = p[pos];
        if (b < 0x80) {
            text += static_cast<char>(b);
            pos += 1;
        } else {
            text += plat::CharFromGbkCode(b * 256 + p[pos + 1]);
            pos += 2;
        }
    }
    return text;
}

void EncodeChatText(Packet& p, const std::string& text) {
    int at = kChatTextAt;
    // The limit counts characters, not bytes: 100 two-byte characters fill 200 bytes, 16 to 215.
    for (const std::string& ch : plat::SplitChars(plat::LeftChars(text, kChatTextLimit))) {
        int code = plat::GbkCode(ch);
        // A single byte of 0x80 or more (the euro sign's) would be read as a lead byte.
        if (code >= 0x80 && code <= 0xFF) code = '?';
        if (code > 255) p[at++] = static_cast<uint8_t>(code >> 8);
        p[at++] = static_cast<uint8_t>(code & 255);
    }
}

bool TakeChatSendText(Client& c, Packet& chat) {
    std::string& text = c.chat.ChatSendText;
    if (text.empty()) return false;
    EncodeChatText(chat, text);
    // Emptied once taken, so a second call does not send the same text again.
    text.clear();
    return true;
}

void SendChatText(Client& c, const MessageRecord& chat) {
    Packet p = EncodeMessage(chat);
    if (!TakeChatSendText(c, p)) return;
    QueuePacket(c, p);
}
