#include "chat/chat_box.h"

#include "client/client.h"

void Chat_GotFocus(Client& c) {
    c.chat.ChatHasFocus = -1;
}

void Chat_LostFocus(Client& c) {
    c.chat.ChatHasFocus = 0;
}
