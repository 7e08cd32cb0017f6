#pragma once
// The chat box's focus, which the window's key handler reads.

struct Client;

void Chat_GotFocus(Client& c);
void Chat_LostFocus(Client& c);
