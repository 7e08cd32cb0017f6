#include "chat/chat_box.h"

#include "chat/chat_packet.h"
#include "chat/outgoing.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "connection/flags.h"
#include "connection/spectating.h"
#include "platform/core/text.h"
#include "platform/ui/controls.h"
#include "window/main_form.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyBackspace = 8;
// The history is emptied at the next key once it holds more lines than this.
constexpr int kHistoryLimit = 100;

void ScrollToLastLine(plat::ListBox& list) {
    if (list.ListCount() > 0) list.SetTopIndex(list.ListCount() - 1);
}

void Enter(Client& c) {
    ChatState& chat = c.chat;
    plat::TextBox& box = c.main.Chat;
    if (chat.ChatMaySend != On) {
        if (!box.Text().empty()) c.Talk.Text1.AddItem("（发送消息太快！）");
        box.SetText("");
        ScrollToLastLine(c.Talk.Text1);
        return;
    }
    chat.ChatMaySend = 0;
    c.main.TimerChat.SetEnabled(true);
    MessageRecord rec = ChatRecord(c, kChatTypedLine);
    const std::string line = box.Text();
    box.SetText("");
    // Nothing to say: the box is empty all the same, and the wait runs.
    if (NothingToSay(chat, line)) return;
    ComposeTypedLine(c, rec, line);
    SendChatText(c, rec);
}

}  // namespace

void Chat_GotFocus(Client& c) {
    c.chat.ChatHasFocus = On;
}

void Chat_LostFocus(Client& c) {
    c.chat.ChatHasFocus = 0;
}

void Chat_KeyPress(Client& c, int keyAscii) {
    ChatState& chat = c.chat;
    c.Talk.Load();
    if (c.Talk.Text1.ListCount() > kHistoryLimit) c.Talk.Text1.Clear();
    if (keyAscii == kKeyEnter) {
        if (!Spectating(c)) Enter(c);
        return;
    }
    if (keyAscii != kKeyBackspace || chat.WhisperPrefix.empty()) return;
    // Only a prefix that is still at the start of the box can be taken away whole: one left
    // behind by an Enter that sent nothing is no longer there.
    const plat::TextBox& box = c.main.Chat;
    if (box.Text().rfind(chat.WhisperPrefix, 0) != 0) return;
    chat.ChatTextBeforeErase = box.Text();
    // A caret at the very start deletes nothing and changes nothing.
    const int caret = box.SelStart();
    if (caret >= 1 && caret <= static_cast<int>(plat::CharCount(chat.WhisperPrefix))) {
        chat.WhisperEraseArmed = true;
    }
}

void Chat_Change(Client& c) {
    ChatState& chat = c.chat;
    if (!chat.WhisperEraseArmed) return;
    chat.WhisperEraseArmed = false;
    plat::TextBox& box = c.main.Chat;
    box.SetText(plat::MidChars(chat.ChatTextBeforeErase, plat::CharCount(chat.WhisperPrefix)));
    chat.WhisperPrefix.clear();
    chat.WhisperSeat = 0;
    box.SetSelStart(static_cast<int>(plat::CharCount(box.Text())));
}

void TimerChat_Timer(Client& c) {
    c.main.TimerChat.SetEnabled(false);
    AllowChatSend(c);
}

void AllowChatSend(Client& c) {
    c.chat.ChatMaySend = On;
}
