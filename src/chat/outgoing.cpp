/*
 * Builds the record and the text of an outgoing chat message. ChatRecord gives the record;
 * ComposeTypedLine or ComposePhrase then writes ChatSendText, which SendChatText later moves into
 * the packet, and for a whisper puts the target seat into the same record. Both clear the prefix
 * at the end, so a whisper target lasts for one message.
 */
#include "chat/outgoing.h"

#include "chat/chat_packet.h"
#include "chat/state.h"
#include "client/client.h"
#include "connection/roster_state.h"
#include "platform/core/text.h"
#include "table/state.h"

namespace {

// The whisper prefix "你对" & name & "说 ：" turned into the sender's words: without its "你".
std::string WhisperWords(const ChatState& chat) {
    // The offset counts characters: "你对Ann说 ：" becomes "对Ann说 ：", which reads on from the sender's
    // name put before it.
    return plat::MidChars(chat.WhisperPrefix, 1);
}

}  // namespace

MessageRecord ChatRecord(const Client& c, int16_t kind) {
    MessageRecord rec;
    rec.cmd = CmdChat;
    rec.seat = c.table.custom[0].SeatBit;
    rec.value[0] = kind;
    if (kind == kChatVoicePhrase) rec.value[2] = kVoicePhraseMark;
    return rec;
}

bool NothingToSay(const ChatState& chat, const std::string& text) {
    const std::string trimmed = plat::Trim(text);
    return trimmed.empty() || trimmed == chat.WhisperPrefix;
}

bool IsWhispering(const ChatState& chat, const std::string& text) {
    // An empty prefix would be found in any text, so it is ruled out first.
    return !chat.WhisperPrefix.empty() && text.find(chat.WhisperPrefix) != std::string::npos;
}

void ComposeTypedLine(Client& c, MessageRecord& rec, const std::string& line) {
    ChatState& chat = c.chat;
    const std::string& ownName = c.roster.PlayerInfo[0].NickName;
    if (IsWhispering(chat, line)) {
        rec.value[1] = chat.WhisperSeat;
        chat.ChatSendText = ownName + WhisperWords(chat) +
                            plat::MidChars(line, plat::CharCount(chat.WhisperPrefix));
    } else {
        chat.ChatSendText = ownName + "&说道: " + line;
    }
    // Cleared last, because the whisper test, the words and the cut all need it.
    chat.WhisperPrefix.clear();
}

void ComposePhrase(Client& c, MessageRecord& rec, const std::string& boxText,
                   const std::string& phrase) {
    ChatState& chat = c.chat;
    const std::string& ownName = c.roster.PlayerInfo[0].NickName;
    if (IsWhispering(chat, boxText)) {
        rec.value[1] = chat.WhisperSeat;
        chat.ChatSendText = ownName + WhisperWords(chat) + phrase;
    } else {
        chat.ChatSendText = ownName + "说道: " + phrase;
    }
    chat.WhisperPrefix.clear();
}
