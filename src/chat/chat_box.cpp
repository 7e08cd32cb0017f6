#include "chat/chat_box.h"

#include "client/client.h"
#include "connection/flags.h"

void Chat_GotFocus(Client& c) {
    c.chat.ChatHasFocus = On;
}

void Chat_LostFocus(Client& c) {
    c.chat.ChatHasFocus = 0;
}
